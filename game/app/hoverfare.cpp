#include "app/hoverfare.h"

#include "app/gravity.h"

#include "tessel/kv_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

Hoverfare::Hoverfare(StateTableFiller fillStateTable)
    : KvZonechartGame("Hoverfare II"), KvGameState(10000), m_bonusText(750), m_secretBonusText(2000),
      m_ticketText(750), m_impoundedText(750), m_starsBackdrop(480), m_titleGlass(480), m_title(480),
      m_earthFont(0xffffff), m_shadowFont(0xffffff), m_flyingFont(0xffffff), m_passengerTimer(true),
      m_flightTimer(true), m_landedTimer(true), m_fillStateTable(fillStateTable) {
    g_app = this;
    // Gravity and wind are kept for the run: a new application starts without the sources,
    // gust or level scaling of one before it (a process that makes several, as the tests do).
    GravityField::Get().Reset();
}

Hoverfare::~Hoverfare() {
    // A room's object that outlives the application asks nothing of freed memory.
    if (g_app == this) g_app = nullptr;
}

void Hoverfare::OnAbort(KvString& message) {
    // A report always names the level that was being played.
    message += FormatString("Current level was: (%d, %d)\n", static_cast<int>(m_currLevel.skill),
                            static_cast<int>(m_currLevel.level));
    KvGameApp::OnAbort(message);
}

namespace {

const char kUsage[] = "Usage: hoverfare [options]\n"
                      "  --data DIR          the game's data folder (default: data beside the program)\n"
                      "  --windowed          play in a window (the default)\n"
                      "  --fullscreen        play full screen\n"
                      "  --config DIR        the settings folder (as HOVERFARE_CONFIG_DIR)\n"
                      "  --advanced-options  open the advanced options before play\n"
                      "  --no-start-window   start at once, without the start window\n"
                      "  --help              show this text\n";

// Options that the framework reads by itself, with whether they take a value.
struct KnownOption {
    const char* name;
    bool takesValue;
};
const KnownOption kOptions[] = {
    {"--data", true},
    {"--config", true},
    {"--windowed", false},
    {"--fullscreen", false},
    {"--advanced-options", false},
    {"--no-start-window", false},
    {"--help", false},
};

const KnownOption* FindOption(const char* arg, const char** inlineValue) {
    *inlineValue = nullptr;
    for (const KnownOption& o : kOptions) {
        const size_t n = std::strlen(o.name);
        if (std::strcmp(arg, o.name) == 0) return &o;
        if (o.takesValue && std::strncmp(arg, o.name, n) == 0 && arg[n] == '=') {
            *inlineValue = arg + n + 1;
            return &o;
        }
    }
    return nullptr;
}

} // namespace

BOOL Hoverfare::InitInstance() {
    const AfxArgs args = AfxGetArgs();
    for (int i = 1; i < args.argc; ++i) {
        const char* arg = args.argv[i];
        if (!arg) continue;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kUsage, stdout);
            return FALSE;
        }
        const char* value = nullptr;
        const KnownOption* option = FindOption(arg, &value);
        if (!option) {
            KvLog(KV_WARN, "unknown option %s ignored (--help lists the options)", arg);
            continue;
        }
        if (!option->takesValue) continue;
        if (!value) {
            if (i + 1 >= args.argc) {
                KvLog(KV_WARN, "%s needs a folder", option->name);
                mfc::RecordStartupError();
                return FALSE;
            }
            value = args.argv[++i];
        }
        // The settings are read at their first use, which comes later, in Init.
        if (std::strcmp(option->name, "--config") == 0) {
            if (!*value) {
                KvLog(KV_WARN, "--config needs a folder");
                mfc::RecordStartupError();
                return FALSE;
            }
            setenv("HOVERFARE_CONFIG_DIR", value, 1);
        }
    }
    return KvZonechartGame::InitInstance();
}
