/*
 * Builds the helpers shared by this group's hazard tests on top of the play fixture. They parse
 * in-memory level sections as if from hazards.map, and write BMP pictures or remove files under
 * the test's data root, setting the data root again afterwards. They also drive simulation steps
 * by hand and make blank obstacles owned by the level sprite list. TearDown deletes the level
 * objects before the base fixture tears the application down.
 */
#include "hazards_b_fixture.h"

#include "tessel/kv_path.h"
#include "testing/test_files.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace hazbtest {

void HazardTest::SetUp() {
    PlayTest::SetUp();
}

void HazardTest::TearDown() {
    // Level objects go while the application that holds them still exists; when app is already
    // null there is nothing to delete.
    if (app) app->DeleteLevelObjects();
    PlayTest::TearDown();
}

KvInifile::SECTION HazardTest::Section(const std::string& keys, const char* name) {
    // The keys are wrapped under a "[name]" header so that GetSection finds them; with the default
    // name the text starts with "[S]".
    const std::string text = std::string("[") + name + "]\n" + keys;
    KvInifile ini = KvInifile::FromText(text.c_str(), text.size(), "hazards.map");
    return ini.GetSection(name);
}

KvInifile::SECTION HazardTest::Unnamed(const std::string& keys) {
    // With no header line, every key belongs to the file's unnamed section, which NullSection
    // returns.
    KvInifile ini = KvInifile::FromText(keys.c_str(), keys.size(), "hazards.map");
    return ini.NullSection();
}

void HazardTest::Picture(const std::string& relative, int w, int h, uint32_t rgb) {
    ASSERT_FALSE(root.empty()) << "pictures of the test's own need the test's data root";
    std::string name = relative;
    for (char& c : name)
        if (c == '\\') c = '/';
    const fs::path path = fs::path(root) / name;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(kvtesting::WriteBmp(
        path.string(), w, h,
        [rgb](int x, int y) { return 0xFF000000u | (x == 0 && y == 0 ? 0xFF00FFu : rgb); }, 24));
    KvSetDataRoot(root.c_str()); // forget cached listings
}

void HazardTest::RemoveFile(const std::string& relative) {
    std::string name = relative;
    for (char& c : name)
        if (c == '\\') c = '/';
    std::error_code ignored;
    fs::remove(fs::path(root) / name, ignored);
    KvSetDataRoot(root.c_str());
}

void HazardTest::Steps(int n) {
    for (int i = 0; i < n; ++i) {
        app->UpdateLevelSprites();
        Frame();
    }
}

uint64_t HazardTest::Now() const {
    return harness->Now();
}

GameSprite* HazardTest::Obstacle(const char* type, int x, int y, int w, int h) {
    auto* sprite = Add(new GameSprite);
    sprite->InitBlank(w, h);
    sprite->SetType(type);
    sprite->SetWorldPos(x, y);
    return sprite;
}

} // namespace hazbtest
