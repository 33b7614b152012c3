/*
 * Builds the fixture the app tests share. RecordingApp puts logging handlers into the state table
 * and wraps the library start and stop steps, so each call appends a line to log before (or
 * instead of) the real work. Tests read that log through Count, IndexOf and Current. Handlers are
 * picked from tables built at compile time, one entry per state slot, and RecordRow installs a
 * row's set by its number at run time. SpineTest resets the global key bindings and the kernel
 * before building a harness, and tears down in the reverse order: app first, then templates,
 * harness and kernel.
 */
#include "spine_fixture.h"

#include "app/key_definitions.h"
#include "level_objects/piece_template.h"
#include "lumen/kernel.h"
#include "lumen/lumen.h"
#include "tessel/kv_path.h"
#include "tessel/kv_reg.h"

#include <fstream>
#include <utility>
#include <vector>

namespace spinetest {

namespace {

// One recording handler per slot for each of the 16 rows, chosen by the row number at run time.
template <std::size_t... N> struct Recorders {
    // The handler tables are function-local statics, built once and then only indexed. Because
    // RecordRow passes make_index_sequence<STATE_COUNT>, row must be below STATE_COUNT. Each entry
    // is instantiated with its own slot number N, so a handler's log line names the row it serves.
    static void Install(RecordingApp& app, unsigned row, std::index_sequence<N...>) {
        typedef RecordingApp R;
        static const StateRecord::Handler init[] = {static_cast<StateRecord::Handler>(&R::RecInit<N>)...};
        static const StateRecord::Handler uninit[] = {static_cast<StateRecord::Handler>(&R::RecUninit<N>)...};
        static const StateRecord::Handler enter[] = {static_cast<StateRecord::Handler>(&R::RecEnter<N>)...};
        static const StateRecord::Handler animate[] = {
            static_cast<StateRecord::Handler>(&R::RecAnimate<N>)...};
        static const StateRecord::Handler redraw[] = {static_cast<StateRecord::Handler>(&R::RecRedraw<N>)...};
        static const StateRecord::KeyHandler key[] = {static_cast<StateRecord::KeyHandler>(&R::RecKey<N>)...};
        static const StateRecord::ValueHandler down[] = {
            static_cast<StateRecord::ValueHandler>(&R::RecLButtonDown<N>)...};
        static const StateRecord::ValueHandler up[] = {
            static_cast<StateRecord::ValueHandler>(&R::RecLButtonUp<N>)...};
        static const StateRecord::ButtonHandler button[] = {
            static_cast<StateRecord::ButtonHandler>(&R::RecButton<N>)...};
        static const StateRecord::ValueHandler leave[] = {
            static_cast<StateRecord::ValueHandler>(&R::RecLeave<N>)...};
        static const StateRecord::MouseMoveHandler move[] = {
            static_cast<StateRecord::MouseMoveHandler>(&R::RecMouseMove<N>)...};
        StateRecord& r = app.m_states[row];
        r.Init = init[row];
        r.Uninit = uninit[row];
        r.Enter = enter[row];
        r.Animate = animate[row];
        r.Redraw = redraw[row];
        r.OnKey = key[row];
        r.OnLButtonDown = down[row];
        r.OnLButtonUp = up[row];
        r.OnButton = button[row];
        r.Leave = leave[row];
        r.OnMouseMove = move[row];
    }
};

template <std::size_t... N>
void InstallRecorders(RecordingApp& app, unsigned row, std::index_sequence<N...> seq) {
    Recorders<N...>::Install(app, row, seq);
}

} // namespace

template <unsigned N> void RecordingApp::RecAnimate() {
    // The kernel's flip serial is added so tests can tell which frame an Animate ran in.
    Note("Animate_" + std::to_string(N) + " flip " + std::to_string(lumen::Kernel::Get().FlipSerial()));
}

// Counts the lines that start with prefix, so "Key_" counts every key delivery. An empty prefix
// counts every line.
int RecordingApp::Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

// Answers the position of the first exact match, or -1, so tests can check that one entry came
// before another.
int RecordingApp::IndexOf(const std::string& line) const {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == line) return static_cast<int>(i);
    return -1;
}

std::string RecordingApp::Current() const {
    const unsigned s = CurrentState();
    return s == KV_NO_STATE ? std::string("none") : std::to_string(s);
}

void RecordingApp::RecordRow(unsigned state) {
    InstallRecorders(*this, state, std::make_index_sequence<STATE_COUNT>());
}

// Answers keyHookAnswer, so the test decides whether the hook consumes the key.
bool RecordingApp::NoteKeyHook(unsigned key) {
    Note("KeyHook (" + std::to_string(key) + ")");
    return keyHookAnswer;
}

void RecordingApp::NoteMouseMoveHook(int x, int y, bool, bool) {
    Note("MouseMoveHook (" + std::to_string(x) + "," + std::to_string(y) + ")");
}

void RecordingApp::NoteLButtonDownHook(unsigned) {
    Note("LButtonDownHook");
}

void RecordingApp::NoteButtonHook(const KvButton*) {
    Note("ButtonHook");
}

void RecordingApp::NoteRedrawHook() {
    Note("RedrawHook");
}

// Fills only five slots of the hook row; the others keep whatever they held.
void RecordingApp::RecordHooks() {
    typedef RecordingApp R;
    StateRecord& r = m_states[HOOK_ROW];
    r.OnKey = static_cast<StateRecord::KeyHandler>(&R::NoteKeyHook);
    r.OnMouseMove = static_cast<StateRecord::MouseMoveHandler>(&R::NoteMouseMoveHook);
    r.OnLButtonDown = static_cast<StateRecord::ValueHandler>(&R::NoteLButtonDownHook);
    r.OnButton = static_cast<StateRecord::ButtonHandler>(&R::NoteButtonHook);
    r.Redraw = static_cast<StateRecord::Handler>(&R::NoteRedrawHook);
}

void RecordingApp::OnEnterState(unsigned state) {
    // Checks whether the Accept hook is installed at the moment of entry, before the base class
    // runs.
    const bool hookSet = m_states[HOOK_ROW].OnKey == &Hoverfare::AcceptKeyHook;
    Note("OnEnterState " + std::to_string(state) + (hookSet ? " hook set" : " no hook"));
    TestApp::OnEnterState(state);
}

void RecordingApp::OnLeaveState(unsigned state, unsigned next) {
    Note("OnLeaveState " + (state == KV_NO_STATE ? std::string("none") : std::to_string(state)) + " " +
         std::to_string(next));
    TestApp::OnLeaveState(state, next);
}

// Nothing is shown; the test's chosen answer is returned as the dialog's result.
int RecordingApp::ShowStartDialog() {
    Note("DisplayStartDialog");
    return startDialogAnswer;
}

int RecordingApp::InitGameLibrary() {
    Note("KvGameApp::Init");
    // The line is logged even when failure is forced, so tests see the attempt. With the flag set,
    // 0 is answered and the real start never runs.
    return failGameLibrary ? 0 : Hoverfare::InitGameLibrary();
}

int RecordingApp::InitLevelMap() {
    Note("KvZonechart::Init");
    return failLevelMap ? 0 : Hoverfare::InitLevelMap();
}

void RecordingApp::UninitLevelMap() {
    Note("KvZonechart::Uninit");
    Hoverfare::UninitLevelMap();
}

void RecordingApp::UninitGameLibrary() {
    Note("KvGameApp::Uninit");
    Hoverfare::UninitGameLibrary();
}

void RecordingApp::RegisterCollisionPair(const char* first, const char* second) {
    Note(std::string("RegisterCollision ") + first + " " + second);
    Hoverfare::RegisterCollisionPair(first, second);
}

// The key definitions are globals that tests rebind, such as keyLandingGear.key = 'g'. Restoring
// them in both SetUp and TearDown keeps one test's bindings out of the next.
void RestoreDefaultKeys() {
    keyThrustLeft.key = 0x250000;
    keyThrustRight.key = 0x270000;
    keyThrustUp.key = 0x260000;
    keyThrustDown.key = 0x280000;
    keyLandingGear.key = 0x20;
    keyToggleRadar.key = 0x09;
    keyAccept.key = 0x0d;
}

void SpineTest::SetUp() {
    RestoreDefaultKeys();
    kvtesting::Harness::ResetKernel();
    m_config = std::make_unique<testsupport::ScopedConfigDir>();
    // If the config folder could not be made, the assertion leaves SetUp before the data root and
    // harness are set.
    ASSERT_FALSE(m_config->Path().empty());
    KvSetDataRoot(HOVERFARE_BUILD_DATA_DIR);
    harness = std::make_unique<kvtesting::Harness>();
}

void SpineTest::TearDown() {
    // A started app is uninitialised fully. An app that only opened the display releases just its
    // graphics.
    if (app && initialised) app->Uninit();
    if (app && displayOpen && !initialised) app->UninitGraphics();
    // The app goes before the piece templates and the harness, and the kernel is reset last.
    app.reset();
    PIECE_TEMPLATE::DeleteAll();
    harness.reset();
    kvtesting::Harness::ResetKernel();
    RestoreDefaultKeys();
    m_config.reset();
}

RecordingApp& SpineTest::MakeApp() {
    // One application object at a time.
    app.reset();
    app = std::make_unique<RecordingApp>();
    return *app;
}

RecordingApp& SpineTest::StartApp() {
    if (!app) MakeApp();
    // initialised keeps Init's answer for TearDown. EXPECT rather than ASSERT lets the test go on
    // and report more.
    initialised = app->Init() != 0;
    EXPECT_TRUE(initialised) << "Init answered 0";
    return *app;
}

void SpineTest::OpenDisplay() {
    if (!app) MakeApp();
    displayOpen = harness->OpenDisplay(*app);
    ASSERT_TRUE(displayOpen);
}

void SpineTest::WriteUserKeyFile(const std::string& keyDefs) {
    // The temporary stream overwrites keyboard.ini on each call, with the [KeyDefs] header put
    // before the given lines.
    std::ofstream(ConfigDir() + "keyboard.ini") << "[KeyDefs]\n" << keyDefs;
}

} // namespace spinetest
