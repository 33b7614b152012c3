#pragma once
// KeyboardOptionsDialog: the keyboard settings. Lists the key definitions with their keys; the
// player clicks one and presses the new key. A key the game's clash rule refuses is not taken
// (the dialog says why); Defaults brings back the bundled layout; OK writes the section of the
// per-user key file and the definitions, Cancel changes nothing.

#include "engine_headers/list.h"
#include "lumen/kv_directx_dialog.h"
#include "quarry/keydef.h"

#include <string>
#include <vector>

namespace quarry {

// Whether two definitions may not share their keys as given (the game's rule); null: none.
using KeyClashRule = bool (*)(const KEYDEF& a, const KEYDEF& b);

enum : UINT { IDD_KEYBOARD_OPTIONS = 0x7F10 };
enum : int {
    IDC_KEY_MESSAGE = 1100,
    IDC_KEY_DEFAULTS = 1101,
    IDC_KEY_FIRST = 1110, // the button of definition i is IDC_KEY_FIRST + i
};

class KeyboardOptionsDialog : public KvDirectXDialog {
public:
    // bundled: the layout Defaults restores, one code per definition.
    KeyboardOptionsDialog(const LIST<KEYDEF*>& defs, std::vector<unsigned> bundled, const char* section,
                          KeyClashRule rule);

    BOOL OnInitDialog() override;
    BOOL OnCommand(int id) override;
    bool OnDialogKey(unsigned code) override;
    void OnOK() override;

    // The keys as the dialog shows them now.
    const std::vector<unsigned>& Keys() const { return m_keys; }

private:
    void ShowKey(int index);
    void Say(const std::string& text);

    std::vector<KEYDEF*> m_defs;
    std::vector<unsigned> m_keys;
    std::vector<unsigned> m_bundled;
    std::string m_section;
    KeyClashRule m_rule;
    int m_waiting = -1; // the definition whose new key is awaited
};

} // namespace quarry
