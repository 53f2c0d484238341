// Reading a manifest: nlohmann-json's SAX parser builds the value, and
// this file adds what the manifests' language refuses beyond JSON, and
// says where, as line and column, what nlohmann-json gives as a byte
// count.
#include "manifest_text.h"
#include "asset_error.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

namespace {

using json = nlohmann::json;

// "line:column" of the byte at `at` (text.size() for the end), both from 1;
// the column counts characters, the text before `at` being UTF-8.
std::string line_column(const std::string& text, std::size_t at)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        unsigned char c = text[i];
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The length of the UTF-8 sequence at `i`, or 0 when none starts there (an
// overlong form, a surrogate, a code past U+10FFFF, a sequence cut short).
// The byte at `i` is not ASCII.
std::size_t utf8_length(std::string_view text, std::size_t i)
{
    unsigned char c = text[i];
    std::size_t length, n = text.size();
    unsigned char low = 0x80, high = 0xBF;   // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c == 0xE0) length = 3, low = 0xA0;
    else if (c == 0xED) length = 3, high = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) length = 3;
    else if (c == 0xF0) length = 4, low = 0x90;
    else if (c == 0xF4) length = 4, high = 0x8F;
    else if (c >= 0xF1 && c <= 0xF3) length = 4;
    else return 0;
    if (n - i < length || (unsigned char)text[i + 1] < low || (unsigned char)text[i + 1] > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (((unsigned char)text[i + k] & 0xC0) != 0x80)
            return 0;
    return length;
}

// Where the text stops being UTF-8: the start of the first sequence that
// is not; npos when all of it is.
std::size_t first_not_utf8(const std::string& text)
{
    std::size_t i = 0, n = text.size();
    while (i < n) {
        if ((unsigned char)text[i] < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = utf8_length(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return std::string::npos;
}

// An iterator over the text for the parser that notes how many bytes the
// parser has taken, so that an event can be placed in the text.
struct counting_iterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at;
    const char* start;
    std::size_t* taken;

    reference operator*() const { return *at; }
    counting_iterator& operator++()
    {
        ++at;
        *taken = (std::size_t)(at - start);
        return *this;
    }
    counting_iterator operator++(int)
    {
        counting_iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const counting_iterator& other) const { return at == other.at; }
    bool operator!=(const counting_iterator& other) const { return at != other.at; }
};

// The value of four hex digits at `at`, or -1.
int hex4(const std::string& text, std::size_t at)
{
    if (text.size() < at + 4)
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

std::string hex(int value, const char* format)
{
    char out[16];
    std::snprintf(out, sizeof out, format, value);
    return out;
}

struct fault {
    std::size_t at;
    std::string why;
};

// What is wrong with the string that starts (with its quote) at `start`,
// which the parser refused: the first control character, unknown escape,
// short \u escape or lone surrogate, or the closing quote missing.
fault string_fault(const std::string& text, std::size_t start)
{
    std::size_t i = start + 1, n = text.size();
    while (i < n && text[i] != '"') {
        unsigned char c = text[i];
        if (c < 0x20)
            return {i, "the control character U+" + hex(c, "%04X") + " in a string (write it as an escape)"};
        if (c != '\\') {
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        char e = text[i + 1];
        if (e != 0 && std::strchr("\"\\/bfnrt", e)) {
            i += 2;
            continue;
        }
        if (e != 'u')
            return {i, "an unknown escape in a string"};
        int unit = hex4(text, i + 2);
        if (unit < 0)
            return {i, "a \\u escape without four hex digits"};
        i += 6;
        if (unit >= 0xD800 && unit <= 0xDBFF && text.compare(i, 2, "\\u") == 0) {
            int second = hex4(text, i + 2);
            if (second < 0)
                return {i, "a \\u escape without four hex digits"};
            if (second >= 0xDC00 && second <= 0xDFFF) {
                i += 6;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return {start, "a lone surrogate \\u" + hex(unit, "%04x") + " in a string"};
    }
    return {start, "a string without its closing quote"};
}

// The opening quote of the string whose last byte read is at `last`: the
// nearest quote before it that no backslash escapes.
std::size_t string_start(const std::string& text, std::size_t last)
{
    for (std::size_t j = std::min(last, text.size()); j-- > 0;) {
        if (text[j] != '"')
            continue;
        std::size_t slashes = 0;
        while (slashes < j && text[j - 1 - slashes] == '\\')
            ++slashes;
        if (slashes % 2 == 0)
            return j;
    }
    return last;
}

// The integers a manifest may hold: those nlohmann-json reads as integers
// (int64_t and uint64_t); it reads one outside them as a double, which
// Python would read exactly.
const char* const integer_range = "-9223372036854775808..18446744073709551615";

// Whether the number `token` (its text) is written as an integer: no
// fraction and no exponent.
bool is_integer(const std::string& token) { return token.find_first_of(".eE") == std::string::npos; }

std::string integer_refused(const std::string& token)
{
    return "the integer " + token + " is outside " + integer_range;
}

// The length in the text of a token as nlohmann-json shows it, a control
// character shown as "<U+XXXX>".
std::size_t raw_length(const std::string& token)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < token.size(); ++length)
        i += token.compare(i, 3, "<U+") == 0 && token.size() >= i + 8 && token[i + 7] == '>' ? 8 : 1;
    return length;
}

// Where the literal (true, false, null) that failed at `last` began: the
// letters before `last` that start one, if any.
std::size_t literal_start(const std::string& text, std::size_t last)
{
    for (std::size_t k = 4; k >= 1; --k) {
        if (last < k)
            continue;
        for (const char* word : {"true", "false", "null"})
            if (k < std::strlen(word) && text.compare(last - k, k, word, k) == 0)
                return last - k;
    }
    return last;
}

// Builds the value from the parser's events, refusing a key given twice
// and nesting too deep, and turns the parser's errors into the language's
// messages.
class manifest_reader : public nlohmann::json_sax<json> {
public:
    manifest_reader(const std::string& text, const std::string& path, const std::size_t& taken)
        : text(text), path(path), taken(taken) {}

    json root;

    bool null() override { return put(nullptr); }
    bool boolean(bool value) override { return put(value); }
    bool number_integer(number_integer_t value) override { return put(value); }
    bool number_unsigned(number_unsigned_t value) override { return put(value); }
    bool number_float(number_float_t value, const string_t& token) override
    {
        // An integer too large (or small) for 64 bits. The parser has read
        // the byte after the number, unless the text ended with it: that
        // byte is no digit, as a number of two digits or more ends before one.
        if (is_integer(token)) {
            std::size_t end = taken > 0 && text[taken - 1] >= '0' && text[taken - 1] <= '9' ? taken : taken - 1;
            refuse(end - token.size(), integer_refused(token));
        }
        return put(value);
    }
    bool string(string_t& value) override { return put(std::move(value)); }
    bool binary(binary_t& value) override { return put(json::binary(value)); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& key) override
    {
        // the key's closing quote is the last byte taken
        std::size_t start = string_start(text, taken - 1);
        frame& f = frames.back();
        auto [first, fresh] = f.first.emplace(key, start);
        if (!fresh)
            refuse(start, "the key " + text.substr(start, taken - start) + " is given twice in one object (first at " +
                              line_column(text, first->second) + ")");
        f.key = key;
        return true;
    }

    bool parse_error(std::size_t read, const std::string& token, const nlohmann::detail::exception& e) override
    {
        std::size_t last = read - 1;   // the byte the parser stopped at; text.size() at the end
        if (e.id == 406)   // a number that is infinite as a double
            refuse(read - raw_length(token), is_integer(token) ? integer_refused(token)
                                                               : "not JSON: the number " + token +
                                                                     " is too large for a double");
        std::string what = e.what();
        std::size_t in = what.find("while parsing "), dash = what.find(" - ", in);
        std::string context = in == std::string::npos ? "value" : what.substr(in + 14, dash - in - 14);
        std::string detail = dash == std::string::npos ? "" : what.substr(dash + 3);
        auto is = [&](const char* start) { return detail.rfind(start, 0) == 0; };
        bool bad_string = is("invalid string");

        std::size_t start = last;   // where the token the parser refused begins
        char c = last < text.size() ? text[last] : '\0';
        if (bad_string || (is("unexpected string") && c == '"'))
            start = string_start(text, last);
        else if (is("invalid number") || (is("unexpected number") && c >= '0' && c <= '9'))
            start = std::min(read, text.size()) - raw_length(token);   // the end, when read, is in no token
        else if (is("invalid literal"))
            start = literal_start(text, last);
        else if (is("invalid BOM"))
            start = 0;
        else if (last >= 3 && (text.compare(last - 3, 4, "true") == 0 || text.compare(last - 3, 4, "null") == 0))
            start = last - 3;
        else if (last >= 4 && text.compare(last - 4, 5, "false") == 0)
            start = last - 4;

        if (detail.find("; expected end of input") != std::string::npos)
            refuse(start, "not JSON: more after the value");
        if (context == "array")
            refuse(start, "not JSON: expecting ',' or ']'");
        if (context == "object")
            refuse(start, "not JSON: expecting ',' or '}'");
        if (context == "object separator")
            refuse(start, "not JSON: expecting ':' after the key");
        if (bad_string) {
            fault f = string_fault(text, start);
            refuse(f.at, "not JSON: " + f.why);
        }
        if (context == "object key")
            refuse(start, "not JSON: expecting a key in double quotes");
        for (const char* word : {"NaN", "Infinity", "-Infinity"})
            if (text.compare(start, std::strlen(word), word) == 0)
                refuse(start, std::string("not JSON: ") + word + " is no JSON value");
        refuse(start, start >= text.size() ? "not JSON: the text ends where a value should be"
                                           : "not JSON: expecting a value");
        return false;
    }

    [[noreturn]] void refuse(std::size_t at, const std::string& why) const
    {
        throw asset_error(path + ":" + line_column(text, at) + ": " + why);
    }

private:
    struct frame {
        json* value;
        std::map<std::string, std::size_t> first;   // key -> where it was first given
        std::string key;                            // the key of the value to come
    };

    const std::string& text;
    const std::string& path;
    const std::size_t& taken;
    std::vector<frame> frames;   // the arrays and objects open

    json* place(json value)
    {
        if (frames.empty()) {
            root = std::move(value);
            return &root;
        }
        frame& f = frames.back();
        if (f.value->is_array()) {
            f.value->push_back(std::move(value));
            return &f.value->back();
        }
        json& slot = (*f.value)[f.key];
        slot = std::move(value);
        return &slot;
    }

    bool put(json value)
    {
        place(std::move(value));
        return true;
    }

    bool open(json container)
    {
        if (frames.size() == (std::size_t)manifest_depth_limit)
            refuse(taken - 1, "arrays and objects nested more than " + std::to_string(manifest_depth_limit) + " deep");
        json* value = place(std::move(container));
        frames.push_back({value, {}, {}});
        return true;
    }

    bool close()
    {
        frames.pop_back();
        return true;
    }
};

// Finds, in a text the reader above took, where one item of the top-level
// "pictures" list starts and where each key of it does. It follows the
// parser's events and stops once the item is read.
class place_finder : public nlohmann::json_sax<json> {
public:
    place_finder(const std::string& text, const std::size_t& taken, std::size_t item)
        : text(text), taken(taken), item(item) {}

    std::size_t start = std::string::npos;                    // the item's first byte
    std::vector<std::pair<std::string, std::size_t>> keys;   // its keys, in the text's order

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool string(string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override
    {
        if (depth == 1 && root_key == "pictures") {
            in_pictures = true;
            next_start = after_white(taken, false);
        }
        return open();
    }
    bool end_object() override { return close(); }
    bool end_array() override
    {
        if (depth == 2)
            in_pictures = false;
        return close();
    }
    bool key(string_t& key) override
    {
        if (depth == 1)
            root_key = key;
        if (depth == 3 && in_item)
            keys.emplace_back(key, string_start(text, taken - 1));
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    const std::string& text;
    const std::size_t& taken;
    std::size_t item;
    int depth = 0;                 // of the value to come: 0 the root, 2 an item of "pictures"
    std::string root_key;          // the root object's key of the value to come
    bool in_pictures = false;      // within the "pictures" list
    bool in_item = false;          // within the item sought
    std::size_t seen = 0;          // items of "pictures" begun
    std::size_t next_start = 0;    // where the next item begins

    // The first byte from `at` that is no white space, passing over one
    // comma too when `comma` (a number's end may have been read with the
    // byte after it, the comma itself or a space).
    std::size_t after_white(std::size_t at, bool comma) const
    {
        auto white = [&] {
            while (at < text.size() && std::strchr(" \t\n\r", text[at]) && text[at] != '\0')
                ++at;
        };
        white();
        if (comma && at < text.size() && text[at] == ',') {
            ++at;
            white();
        }
        return at;
    }

    // An item of "pictures" begins: false, to stop, past the one sought.
    bool item_begins()
    {
        if (!in_pictures || depth != 2)
            return true;
        if (seen++ == item)
            start = next_start;
        return seen <= item + 1;
    }

    // An item of "pictures" has ended: false, to stop, at the one sought.
    bool item_ends()
    {
        if (!in_pictures || depth != 2)
            return true;
        next_start = after_white(taken, true);
        return seen <= item;
    }

    bool scalar() { return item_begins() && item_ends(); }

    bool open()
    {
        if (!item_begins())
            return false;
        if (in_pictures && depth == 2)
            in_item = seen == item + 1;
        ++depth;
        return true;
    }

    bool close()
    {
        --depth;
        if (depth == 2)
            in_item = false;
        return item_ends();
    }
};

} // namespace

nlohmann::json parse_manifest(const std::string& text, const std::string& path)
{
    std::size_t taken = 0;
    manifest_reader reader(text, path, taken);
    std::size_t bad = first_not_utf8(text);
    if (bad != std::string::npos)
        throw asset_error(path + ":" + line_column(text, bad) + ": not UTF-8: the byte " +
                          hex((unsigned char)text[bad], "0x%02x"));
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        reader.refuse(0, "not JSON: a byte-order mark; a manifest is UTF-8 without one");
    counting_iterator first{text.data(), text.data(), &taken}, last{text.data() + text.size(), text.data(), &taken};
    json::sax_parse(first, last, &reader);
    // The parser takes a NUL for the end of the text: one read last ended it.
    if (taken > 0 && text[taken - 1] == '\0')
        reader.refuse(taken - 1, "not JSON: more after the value");
    return std::move(reader.root);
}

picture_places find_picture_places(const std::string& text, const std::string& path, std::size_t item)
{
    std::size_t taken = 0;
    place_finder finder(text, taken, item);
    counting_iterator first{text.data(), text.data(), &taken}, last{text.data() + text.size(), text.data(), &taken};
    json::sax_parse(first, last, &finder);
    picture_places places;
    places.entry = path + (finder.start == std::string::npos ? "" : ":" + line_column(text, finder.start));
    for (const auto& [key, at] : finder.keys)
        places.keys.emplace_back(key, path + ":" + line_column(text, at));
    return places;
}

std::string in_quotes(std::string_view text)
{
    std::string out = "\"";
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        if (shown == quoted_length_limit)
            return out + "\"...";
        unsigned char c = text[i];
        std::size_t length = c < 0x80 ? 1 : utf8_length(text, i);
        if (length == 0) {
            out += hex(c, "\\x%02x");
            ++i;
            continue;
        }
        // the code point, for the controls and line separators beyond ASCII
        unsigned code = length == 1 ? c : length == 2 ? (c & 0x1Fu) << 6 | ((unsigned char)text[i + 1] & 0x3Fu)
                      : length == 3 ? (c & 0x0Fu) << 12 | ((unsigned char)text[i + 1] & 0x3Fu) << 6 |
                                          ((unsigned char)text[i + 2] & 0x3Fu)
                                    : 0x10000;
        if (c == '"' || c == '\\')
            out += {'\\', (char)c};
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029)
            out += hex((int)code, "\\u%04x");
        else
            out.append(text, i, length);
        i += length;
    }
    return out + "\"";
}
