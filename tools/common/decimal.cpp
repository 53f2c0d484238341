#include "decimal.h"

#include <cstdio>

long long read_decimal(const std::string& text, long long lo, long long hi, const std::string& what)
{
    auto fail = [&]() {
        throw number_error(what + " must be a whole number from " + std::to_string(lo) + " to " +
                           std::to_string(hi) + ", not \"" + excerpt(text) + "\"");
    };
    size_t i = !text.empty() && text[0] == '-';
    if (i == text.size())
        fail();
    // Accumulated towards its sign, so that the most negative value fits.
    bool negative = i == 1;
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            fail();
        int digit = c - '0';
        long long next;
        if (__builtin_mul_overflow(value, 10LL, &next) ||
            __builtin_add_overflow(next, negative ? -digit : digit, &next))
            fail();
        value = next;
    }
    if (value < lo || value > hi)
        fail();
    return value;
}

std::string excerpt(const std::string& text)
{
    std::string out;
    size_t shown = 0;
    for (unsigned char c : text) {
        if (shown == 24)
            return out + "...";
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += (char)c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
        ++shown;
    }
    return out;
}
