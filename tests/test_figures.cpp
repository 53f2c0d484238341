// Every picture PNG that exists meets the figures of its manifest entry,
// and the manifests list every picture the game draws.
#include "figure_registry.h"
#include "figures.h"
#include "picture_index.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

const std::vector<picture_entry>& entries()
{
    static std::vector<picture_entry> all = load_manifests(ELFSHORE_SOURCE_DIR "/assets");
    return all;
}

const picture_pixels& manifest_pixels(const std::string& name)
{
    static std::map<std::string, picture_pixels> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    for (const picture_entry& e : entries())
        if (e.name == name) {
            if (!png_present(e))
                throw asset_error(name + " has no art");
            return cache[name] = load_pixels(e);
        }
    throw asset_error("no picture named " + name);
}

class Figures : public testing::TestWithParam<std::string> {};

TEST_P(Figures, PngMeetsItsFigures)
{
    for (const picture_entry& e : entries()) {
        if (e.name != GetParam())
            continue;
        ASSERT_TRUE(png_present(e)) << "no art";
        // A figure listed as unmet must still fail (else it is met now and
        // leaves the list); every other figure must hold. "key[i]" names
        // one item of a figure that is a list, "key[i,j]" items that are
        // unmet together (at least one of them fails).
        picture_entry met = e;
        std::map<std::string, std::vector<size_t>> items_out;
        for (const auto& [name, why] : e.unmet.items()) {
            std::string key = name;
            size_t bracket = name.find('[');
            // an unknown key always fails: it is no figure a repaint can reach
            EXPECT_TRUE(find_figure_kind(name.substr(0, bracket))) << e.name << ": \"unmet\" names \"" << name
                                                                     << "\", which is no figure kind";
            picture_entry one = e;
            if (bracket == std::string::npos) {
                met.figures.erase(key);
                one.figures = {{key, e.figures[key]}};
            } else {
                key = name.substr(0, bracket);
                nlohmann::json group = nlohmann::json::array();
                for (size_t at = bracket + 1; at < name.size() && name[at - 1] != ']';) {
                    size_t used = 0, i = std::stoul(name.substr(at), &used);
                    items_out[key].push_back(i);
                    group.push_back(e.figures[key].at(i));
                    at += used + 1;
                }
                one.figures = {{key, group}};
            }
            EXPECT_FALSE(check_figures(one, manifest_pixels(e.name), manifest_pixels).empty())
                << e.name << ": figure \"" << name << "\" is met now: remove it from \"unmet\"";
        }
        for (auto& [key, items] : items_out) {
            std::sort(items.rbegin(), items.rend());
            for (size_t i : items)
                met.figures[key].erase(i);
        }
        for (const std::string& f : check_figures(met, manifest_pixels(e.name), manifest_pixels))
            ADD_FAILURE() << e.manifest_path << ": " << e.name << ": " << f;
    }
}

// From the picture index built into the tools, not from the manifests: every
// test process lists the tests, and most of them need no manifest read.
// (Manifests.ListEveryPictureOnce holds the index to the manifests.)
std::vector<std::string> picture_names()
{
    std::vector<std::string> names;
    for (int i = 0; i < picture_index_count; ++i)
        names.push_back(picture_index[i].name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Assets, Figures, testing::ValuesIn(picture_names()),
                         [](const auto& info) { return info.param; });

TEST(Manifests, ListEveryPictureOnce)
{
    EXPECT_EQ(entries().size(), 116u);
    EXPECT_EQ(picture_index_count, 116);
    int subtract = 0;
    for (const picture_entry& e : entries())
        subtract += e.subtract;
    EXPECT_EQ(subtract, 1);
    std::vector<std::string> listed;
    for (const picture_entry& e : entries())
        listed.push_back(e.name);
    std::vector<std::string> indexed = picture_names();
    std::sort(listed.begin(), listed.end());
    std::sort(indexed.begin(), indexed.end());
    EXPECT_EQ(listed, indexed);
}

} // namespace

// A picture that is an exact copy of another (the same pixels, a mirror, a
// turn) is derived from its source in the manifest, never a second PNG
// that could drift from the first.
TEST(Manifests, NoPngRepeatsAnotherOne)
{
    // Each picture's pixels under the eight turns and mirrors, as text.
    auto forms = [](const picture_pixels& px) {
        int w = px.max_x - px.min_x + 1, h = px.max_y + 1;
        std::vector<std::string> out;
        for (int t = 0; t < 8; ++t) {
            bool swap = t & 4;
            int fw = swap ? h : w, fh = swap ? w : h;
            std::string s = std::to_string(fw) + "x" + std::to_string(fh) + ":";
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) {
                    int sx = swap ? y : x, sy = swap ? x : y;
                    if (t & 1)
                        sx = w - 1 - sx;
                    if (t & 2)
                        sy = h - 1 - sy;
                    s += std::to_string(px.at(px.min_x + sx, sy)) + ",";
                }
            out.push_back(s);
        }
        return out;
    };
    std::map<std::string, std::string> seen;   // a form -> the picture with its own PNG that has it
    for (const picture_entry& e : entries()) {
        if (!png_present(e) || !e.derived.from.empty())
            continue;
        std::vector<std::string> mine = forms(manifest_pixels(e.name));
        for (int t = 0; t < 8; ++t) {
            auto it = seen.find(mine[t]);
            if (it != seen.end() && it->second != e.name) {
                ADD_FAILURE() << e.name << "'s PNG repeats " << it->second << " (form " << t
                              << "): derive it with \"from\" and \"op\"";
                break;
            }
        }
        for (const std::string& f : mine)
            seen.emplace(f, e.name);
    }
}
