// Colour rules: small conditions on a colour's 5-bit channels, used by the
// figure check to name colour families, sketch marks and regions, and the
// measures averaged over regions. One grammar for every figure kind (the
// painting scripts' tools/art/kit/colour_rules.py reads the same; the cases in
// tests/colour_rules.json hold both to it):
//
//   rule    := all ("or" all)*
//   all     := chain (("and" | "&") chain)*
//   chain   := expr (op expr)+        op: < <= > >= == = !=   (chained: 1 <= r <= 5)
//   expr    := ["-"] term (("+" | "-") term)*
//   term    := number ["*" factor] | factor
//   factor  := var | "(" expr ")"
//   var     := r g b (channels 0..31), c (the colour), max, min, sum (= r + g + b)
//   number  := decimal or 0x hex
//
// Examples: "r > g", "r == g and g == b and r >= 12", "4*g < 3*r",
// "c == 0x3d89 or c == 0x5400", "g>r & g>b", "1<=r-b<=5", "(r+g)-b = 27".
#pragma once

#include <string>
#include <vector>

/// A sum of the variables with integer weights, and a constant.
struct colour_expr {
    int k[7] = {0, 0, 0, 0, 0, 0, 0};   // r, g, b, c, max, min, sum
    int k0 = 0;

    /// Parses `text` as an expr; throws asset_error naming it on bad syntax.
    static colour_expr parse(const std::string& text);
    int operator()(int colour) const;
};

class colour_rule {
public:
    /// Parses `text`; throws asset_error naming the rule on bad syntax.
    explicit colour_rule(const std::string& text);

    bool operator()(int colour) const;

private:
    struct chain {
        std::vector<colour_expr> sums;
        std::vector<int> ops;   // index into the operator table
    };
    std::vector<std::vector<chain>> alternatives_;
    friend struct rule_reader;
};
