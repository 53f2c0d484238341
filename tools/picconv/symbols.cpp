// The C++ names of the generated code, checked before any of it is written.
#include "symbols.h"

#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {

struct symbol {
    std::string name;
    const char* what;
};

// What the generated code declares for a picture "draw_S".
std::vector<symbol> symbols_of(const picture_entry& e)
{
    std::string s = e.short_name();
    return {{"pic_" + s, "picture record"}, {e.name, "draw operation"}, {s + "_runs", "run table"}};
}

// The names of picture.h and picture_index.h the generated code uses or
// sits beside.
const std::set<std::string> model_names = {"picture", "picture_mode", "mode_opaque", "mode_subtract",
                                           "draw_picture", "picture_info", "picture_index",
                                           "picture_index_count", "find_picture"};

} // namespace

void refuse_unusable_symbols(const std::vector<picture_entry>& entries)
{
    std::map<std::string, std::pair<const picture_entry*, const char*>> made;
    for (const picture_entry& e : entries) {
        // The loader has checked the name: draw_, then letters, digits and '_'.
        std::string s = e.short_name(), where = e.manifest_path + ": " + e.name;
        if (std::isdigit((unsigned char)s[0]))
            throw asset_error(where + ": its run table " + s +
                              "_runs would be no C++ name: the name after draw_ must not start with a digit");
        if (s.front() == '_' || s.back() == '_' || s.find("__") != std::string::npos)
            throw asset_error(where + ": its C++ names would be ones reserved to the compiler: no '_' may start or "
                                      "end the name after draw_, nor two follow each other");
        for (const symbol& sym : symbols_of(e)) {
            if (model_names.count(sym.name))
                throw asset_error(where + ": its " + sym.what + " " + sym.name + " is a name of the picture model");
            auto [other, fresh] = made.emplace(sym.name, std::make_pair(&e, sym.what));
            if (!fresh)
                throw asset_error(where + ": its " + sym.what + " " + sym.name + " has the name of the " +
                                  other->second.second + " of " + other->second.first->name + " (" +
                                  other->second.first->manifest_path + ")");
        }
    }
}
