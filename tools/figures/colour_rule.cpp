// The colour rule parser and evaluator (grammar in colour_rule.h).
#include "colour_rule.h"
#include "assets.h"

#include <algorithm>
#include <cctype>

namespace {

// A variable's position here is its slot in colour_expr::k, and operator() builds its values in
// the same order.
const char* const var_names[] = {"r", "g", "b", "c", "max", "min", "sum"};
// Longer operators first, so that "<=" is not read as "<".
const char* const op_names[] = {"<=", ">=", "==", "!=", "<", ">", "="};

} // namespace

// A recursive-descent reader over the rule text, with i as its cursor. Every expression it builds
// is linear: a coefficient per variable plus a constant.
struct rule_reader {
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
    // Takes `t` if it comes next; a word only as a whole word.
    bool take(const char* t)
    {
        skip();
        size_t n = std::char_traits<char>::length(t);
        if (s.compare(i, n, t) != 0)
            return false;
        // A word such as "max" is refused when a letter, digit or underscore follows, so "maxi" is
        // not read as max. Symbols need no such check.
        if (std::isalpha((unsigned char)t[0]) && i + n < s.size() &&
            (std::isalnum((unsigned char)s[i + n]) || s[i + n] == '_'))
            return false;
        i += n;
        return true;
    }
    bool number(int& v)
    {
        skip();
        if (i >= s.size() || !std::isdigit((unsigned char)s[i]))
            return false;
        // Only a digit starts a number, so hex must begin "0x": "0x1f" reads as 31, and "0x" with
        // no hex digit is an error.
        bool hex = s.compare(i, 2, "0x") == 0;
        size_t j = hex ? i + 2 : i;
        long long n = 0;
        while (j < s.size() && (hex ? std::isxdigit((unsigned char)s[j]) : std::isdigit((unsigned char)s[j]))) {
            n = n * (hex ? 16 : 10) + (std::isdigit((unsigned char)s[j]) ? s[j] - '0' : std::tolower(s[j]) - 'a' + 10);
            if (n > 0xffffff)
                error("number too large");
            ++j;
        }
        if (hex && j == i + 2)
            error("expected hex digits");
        i = j;
        v = (int)n;
        return true;
    }
    // Scaling and adding coefficient by coefficient is all that products with a number and sums
    // need.
    static colour_expr scaled(colour_expr e, int n)
    {
        for (int& k : e.k)
            k *= n;
        e.k0 *= n;
        return e;
    }
    static colour_expr added(colour_expr a, const colour_expr& b)
    {
        for (int v = 0; v < 7; ++v)
            a.k[v] += b.k[v];
        a.k0 += b.k0;
        return a;
    }
    colour_expr factor()
    {
        if (take("(")) {
            colour_expr e = expr();
            if (!take(")"))
                error("missing )");
            return e;
        }
        for (int v = 0; v < 7; ++v)
            if (take(var_names[v])) {
                colour_expr e;
                e.k[v] = 1;
                return e;
            }
        error("expected r, g, b, c, max, min, sum, a number or (");
    }
    // Only a number may stand before *, and the product binds rightwards: "2*3*r" is
    // scaled(scaled(r,3),2), which is 6r. Two variables cannot be multiplied.
    colour_expr term()
    {
        int n;
        if (number(n)) {
            if (take("*"))
                return scaled(term(), n);
            colour_expr e;
            e.k0 = n;
            return e;
        }
        return factor();
    }
    colour_expr expr()
    {
        // A leading minus negates only the first term: "-r+g" gives r the coefficient -1 and g the
        // coefficient +1.
        colour_expr e = take("-") ? scaled(term(), -1) : term();
        for (;;) {
            if (take("+"))
                e = added(e, term());
            else if (take("-"))
                e = added(e, scaled(term(), -1));
            else
                return e;
        }
    }
};

colour_expr colour_expr::parse(const std::string& text)
{
    rule_reader in{text};
    colour_expr e = in.expr();
    if (!in.done())
        in.error("unexpected text");
    return e;
}

int colour_expr::operator()(int colour) const
{
    int r = colour & 31, g = (colour >> 5) & 31, b = (colour >> 10) & 31;
    // Example: colour 0x7c1f has r = 31, g = 0 and b = 31, so max is 31, min is 0 and sum is 62.
    const int v[7] = {r, g, b, colour, std::max({r, g, b}), std::min({r, g, b}), r + g + b};
    int sum = k0;
    for (int i = 0; i < 7; ++i)
        sum += k[i] * v[i];
    return sum;
}

colour_rule::colour_rule(const std::string& text)
{
    rule_reader in{text};
    // Alternatives are joined by "or". Each is a set of chains joined by "and" or "&", and each
    // chain is two or more expressions joined by comparisons, so "and" binds tighter than "or".
    do {
        std::vector<chain> all;
        do {
            chain c;
            c.sums.push_back(in.expr());
            for (;;) {
                int op = -1;
                // The operators are tried in op_names order, and op keeps the index, which
                // operator() maps back to a comparison.
                for (int o = 0; o < 7 && op < 0; ++o)
                    if (in.take(op_names[o]))
                        op = o;
                if (op < 0)
                    break;
                c.ops.push_back(op);
                c.sums.push_back(in.expr());
            }
            if (c.ops.empty())
                in.error("expected a comparison");
            all.push_back(c);
        } while (in.take("and") || in.take("&"));
        alternatives_.push_back(all);
    } while (in.take("or"));
    if (!in.done())
        in.error("unexpected text");
}

// True as soon as one alternative holds all of its chains. A chain such as "a < b < c" holds only
// when every neighbouring pair does.
bool colour_rule::operator()(int colour) const
{
    for (const auto& all : alternatives_) {
        bool ok = true;
        for (const chain& c : all)
            for (size_t i = 0; ok && i < c.ops.size(); ++i) {
                int a = c.sums[i](colour), b = c.sums[i + 1](colour);
                switch (c.ops[i]) {
                case 0: ok = a <= b; break;
                case 1: ok = a >= b; break;
                // Index 6 is the single "=", which is read as equality, like "==".
                case 2: case 6: ok = a == b; break;
                case 3: ok = a != b; break;
                case 4: ok = a < b; break;
                default: ok = a > b; break;
                }
            }
        if (ok)
            return true;
    }
    return false;
}
