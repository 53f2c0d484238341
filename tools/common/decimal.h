// Numbers and tokens as the command lines and key scripts read them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

/// A number that is not a plain decimal in its range; what() says which
/// range was wanted.
struct number_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// `text` as a plain decimal integer (an optional '-' and digits, nothing
/// else: no sign '+', no spaces, no leading-zero octal) from lo to hi.
/// Throws number_error "WHAT must be a whole number from LO to HI, not
/// "TEXT"" with a short excerpt of the text.
long long read_decimal(std::string_view text, long long lo, long long hi, std::string_view what);

/// At most 24 characters of `text` for a message, with bytes that are not
/// printable ASCII written as \xNN and "..." where it was cut.
std::string excerpt(std::string_view text);
