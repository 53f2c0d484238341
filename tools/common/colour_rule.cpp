// The colour rule parser and evaluator (grammar in colour_rule.h).
#include "colour_rule.h"
#include "assets.h"

#include <cctype>

namespace {

// Holds a reference to the rule text and a cursor. Every reader skips spaces first and moves the
// cursor only when it succeeds, so a caller can try one token after another at the same place.
struct lexer {
    const std::string& s;
    size_t i = 0;

    [[noreturn]] void error(const std::string& why) const
    {
        throw asset_error("colour rule \"" + s + "\": " + why + " at column " + std::to_string(i + 1));
    }
    void skip()
    {
        while (i < s.size() && std::isspace((unsigned char)s[i]))
            ++i;
    }
    bool done()
    {
        skip();
        return i >= s.size();
    }
    bool take(const std::string& t)
    {
        skip();
        if (s.compare(i, t.size(), t) != 0)
            return false;
        // Words must end at a word boundary ("and", "or").
        if (std::isalpha((unsigned char)t[0]) && i + t.size() < s.size() && std::isalnum((unsigned char)s[i + t.size()]))
            return false;
        i += t.size();
        return true;
    }
    bool number(int& v)
    {
        skip();
        if (i >= s.size() || !std::isdigit((unsigned char)s[i]))
            return false;
        size_t used = 0;
        // Only a leading digit starts a number, and a "0x" prefix switches stol to base 16, so
        // "0x3d89" reads as one number and `used` moves the cursor past all six characters.
        bool hex = s.compare(i, 2, "0x") == 0;
        v = (int)std::stol(s.substr(i), &used, hex ? 16 : 10);
        i += used;
        return true;
    }
    int var()
    {
        skip();
        static const std::string names = "rgbc";
        // A letter counts only when it stands alone, and its place in "rgbc" is the index into
        // linear::k.
        if (i < s.size() && names.find(s[i]) != std::string::npos &&
            (i + 1 >= s.size() || !std::isalnum((unsigned char)s[i + 1])))
            return (int)names.find(s[i++]);
        return -1;
    }
};

} // namespace

int colour_rule::linear::eval(const int v[4]) const
{
    return k[0] * v[0] + k[1] * v[1] + k[2] * v[2] + k[3] * v[3] + k0;
}

colour_rule::colour_rule(const std::string& text)
{
    lexer lx{text};
    // Adds one term to `l`: "4*g" adds 4 to k[1], a bare "7" adds 7 to k0, and a bare "r" adds 1
    // to k[0].
    auto term = [&](linear& l, int sign) {
        int n = 1, v;
        bool had_number = lx.number(n);
        if (had_number && !lx.take("*")) {
            l.k0 += sign * n;
            return;
        }
        if ((v = lx.var()) < 0)
            lx.error("expected r, g, b or c");
        l.k[v] += sign * n;
    };
    auto sum = [&] {
        linear l;
        // A leading minus applies only to the first term; each later term takes the sign of its
        // own operator.
        int sign = lx.take("-") ? -1 : 1;
        term(l, sign);
        for (;;) {
            if (lx.take("+"))
                term(l, 1);
            else if (lx.take("-"))
                term(l, -1);
            else
                return l;
        }
    };
    // Each two-character operator comes before its one-character prefix, otherwise "<=" would be
    // read as "<" and then fail on the "=".
    static const char* ops[] = {"<=", ">=", "==", "!=", "<", ">"};
    do {
        std::vector<chain> all;
        do {
            chain c;
            c.sums.push_back(sum());
            for (;;) {
                std::string op;
                for (const char* o : ops)
                    if (lx.take(o)) {
                        op = o;
                        break;
                    }
                if (op.empty())
                    break;
                c.ops.push_back(op);
                c.sums.push_back(sum());
            }
            // A sum on its own is refused, so every chain holds at least one comparison.
            if (c.ops.empty())
                lx.error("expected a comparison");
            all.push_back(c);
        } while (lx.take("and"));
        alternatives_.push_back(all);
    } while (lx.take("or"));
    if (!lx.done())
        lx.error("unexpected text");
}

bool colour_rule::operator()(int colour) const
{
    // Bits 0-4 hold r, bits 5-9 g and bits 10-14 b. For example, 0x0421 gives r = g = b = 1, and c
    // is the whole colour.
    const int v[4] = {colour & 31, (colour >> 5) & 31, (colour >> 10) & 31, colour};
    for (const auto& all : alternatives_) {
        bool ok = true;
        // `ok` carries across the chains of one alternative, so once a chain fails, the chains
        // after it do no comparisons. "1 <= r <= 5" compares each pair of neighbouring sums.
        for (const chain& c : all)
            for (size_t i = 0; ok && i < c.ops.size(); ++i) {
                int a = c.sums[i].eval(v), b = c.sums[i + 1].eval(v);
                const std::string& op = c.ops[i];
                ok = op == "<" ? a < b : op == "<=" ? a <= b : op == ">" ? a > b : op == ">=" ? a >= b
                   : op == "==" ? a == b : a != b;
            }
        if (ok)
            return true;
    }
    return false;
}
