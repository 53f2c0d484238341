// Colour rules: small conditions on a colour's 5-bit channels, used by the
// figure check to name colour families, sketch marks and regions.
//
//   rule    := all ("or" all)*
//   all     := chain ("and" chain)*
//   chain   := sum (op sum)+            op: < <= > >= == !=   (chained: 1 <= r <= 5)
//   sum     := ["-"] term (("+" | "-") term)*
//   term    := number ["*" var] | var   var: r g b (channels 0..31), c (the colour)
//   number  := decimal or 0x hex
//
// Examples: "r > g", "r == g and g == b and r >= 12", "4*g < 3*r",
// "c == 0x3d89 or c == 0x5400".
#pragma once

#include <string>
#include <vector>

class colour_rule {
public:
    /// Parses `text`; throws asset_error naming the rule on bad syntax.
    explicit colour_rule(const std::string& text);

    bool operator()(int colour) const;

private:
    struct linear {
        int k[4] = {0, 0, 0, 0};   // r, g, b, c
        int k0 = 0;
        int eval(const int v[4]) const;
    };
    struct chain {
        std::vector<linear> sums;
        std::vector<std::string> ops;
    };
    std::vector<std::vector<chain>> alternatives_;
};
