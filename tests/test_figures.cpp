// Every picture PNG that exists meets the figures of its manifest entry,
// and the manifests list every picture the game draws.
#include "figures.h"
#include "picture_index.h"

#include <gtest/gtest.h>
#include <map>

namespace {

const std::vector<picture_entry>& entries()
{
    static std::vector<picture_entry> all = load_manifests(ELFSHORE_SOURCE_DIR "/assets");
    return all;
}

const picture_pixels& pixels_of(const std::string& name)
{
    static std::map<std::string, picture_pixels> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    for (const picture_entry& e : entries())
        if (e.name == name) {
            if (!png_present(e))
                throw asset_error(name + " has no art yet");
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
        if (!png_present(e))
            GTEST_SKIP() << "no art yet";
        // A figure listed as unmet must still fail (else it is met now and
        // leaves the list); every other figure must hold.
        picture_entry met = e;
        for (const auto& [key, why] : e.unmet.items()) {
            met.figures.erase(key);
            picture_entry one = e;
            one.figures = {{key, e.figures[key]}};
            EXPECT_FALSE(check_figures(one, pixels_of(e.name), pixels_of).empty())
                << e.name << ": figure \"" << key << "\" is met now: remove it from \"unmet\"";
        }
        for (const std::string& f : check_figures(met, pixels_of(e.name), pixels_of))
            ADD_FAILURE() << e.manifest_path << ": " << e.name << ": " << f;
    }
}

std::vector<std::string> picture_names()
{
    std::vector<std::string> names;
    for (const picture_entry& e : entries())
        names.push_back(e.name);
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
}

} // namespace
