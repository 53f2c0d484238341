#include "decimal.h"

#include <cstdio>

long long read_decimal(std::string_view text, long long lo, long long hi, std::string_view what)
{
    auto fail = [&]() {
        throw number_error(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                           std::to_string(hi) + ", not \"" + excerpt(text) + "\"");
    };
    size_t i = !text.empty() && text[0] == '-';
    if (i == text.size())
        fail();
    // Accumulated towards its sign, so that the most negative value fits.
    // Up to 18 digits cannot overflow, and are read without the checks: a
    // key script holds millions of such numbers.
    bool negative = i == 1;
    bool few = text.size() - i <= 18;
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            fail();
        int digit = negative ? -(c - '0') : c - '0';
        if (few)
            value = value * 10 + digit;
        else if (__builtin_mul_overflow(value, 10LL, &value) || __builtin_add_overflow(value, digit, &value))
            fail();
    }
    if (value < lo || value > hi)
        fail();
    return value;
}

std::string excerpt(std::string_view text)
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
