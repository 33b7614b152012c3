/*
 * Runs the keyboard settings dialog over a private copy of the codes. The constructor keeps the
 * named definitions with their current keys, pads the bundled codes to the same count and
 * registers a template with one label and one button per definition. Clicking a button sets
 * m_waiting. The next key that reaches OnDialogKey then either ends the wait (Esc), is refused by
 * the clash rule, or replaces that row's code. Only OnOK writes the codes into the definitions,
 * and it puts the old ones back when the save fails, so Cancel and a failed save leave the game's
 * keys as they were.
 */
#include "quarry/keyboard_options_dialog.h"

#include "quarry/key_code.h"
#include "quarry/key_layout.h"
#include "tessel/kv_path.h"

namespace quarry {
namespace {

// Esc as a character code (below 0x10000, as KEYDEF counts them); pressed while a row waits, it
// keeps the old key instead of becoming the binding.
constexpr unsigned kEsc = 0x1B;
constexpr int kRowHeight = 13;
constexpr int kFirstRow = 16;

const char kHint[] = "Click a key's button, then press the new key.";

// Rebuilt for each dialog: the rows are the definitions the game gave.
void RegisterTemplate(const std::vector<KEYDEF*>& defs) {
    using mfc::ControlKind;
    const int rows = static_cast<int>(defs.size());
    // Row i sits at kFirstRow + i * kRowHeight; with 3 rows the group box ends at 16 + 39 + 4 = 59
    // and the dialog is 59 + 48 = 107 units tall.
    const int groupBottom = kFirstRow + rows * kRowHeight + 4;
    mfc::DialogTemplate t;
    t.caption = "Keyboard Settings";
    t.cx = 200;
    t.cy = groupBottom + 48;
    t.fontPoints = 8;
    for (int i = 0; i < rows; ++i) {
        const int y = kFirstRow + i * kRowHeight;
        t.controls.push_back({0, ControlKind::Text, defs[i]->name, 12, y + 2, 76, 10});
        // Button ids follow row order, so OnCommand gets the row back as id - IDC_KEY_FIRST; the
        // button text is filled in later by ShowKey.
        t.controls.push_back({IDC_KEY_FIRST + i, ControlKind::PushButton, "", 90, y, 98, 12});
    }
    t.controls.push_back(
        {IDC_KEY_DEFAULTS, ControlKind::PushButton, "Defaults", 8, groupBottom + 28, 50, 14});
    t.controls.push_back({IDOK, ControlKind::PushButton, "OK", 142, groupBottom + 28, 50, 14, true});
    t.controls.push_back({IDCANCEL, ControlKind::PushButton, "Cancel", 89, groupBottom + 28, 50, 14});
    t.controls.push_back({IDC_KEY_MESSAGE, ControlKind::Text, kHint, 8, groupBottom + 5, 184, 20});
    t.controls.push_back({0, ControlKind::GroupBox, "Keys", 4, 4, 192, groupBottom - 4});
    mfc::RegisterDialogTemplate(IDD_KEYBOARD_OPTIONS, std::move(t));
}

std::string Shown(unsigned code) {
    char buffer[16];
    return KeyCodeName(code, buffer);
}

} // namespace

KeyboardOptionsDialog::KeyboardOptionsDialog(const LIST<KEYDEF*>& defs, std::vector<unsigned> bundled,
                                             const char* section, KeyClashRule rule)
    : KvDirectXDialog(IDD_KEYBOARD_OPTIONS), m_section(section ? section : ""), m_rule(rule) {
    for (POSITION at = defs.GetHeadPosition(); at;) {
        KEYDEF* def = defs.GetNext(at);
        // Null or unnamed entries are skipped, so m_defs, m_keys and the template rows share one
        // index, which can differ from the position in the list.
        if (!def || !def->name) continue;
        m_defs.push_back(def);
        m_keys.push_back(def->key);
    }
    m_bundled = std::move(bundled);
    // Padding with 0 (or cutting off extra codes) keeps m_bundled as long as m_keys, so the
    // Defaults assignment never changes the row count.
    m_bundled.resize(m_keys.size(), 0);
    RegisterTemplate(m_defs);
}

BOOL KeyboardOptionsDialog::OnInitDialog() {
    for (size_t i = 0; i < m_keys.size(); ++i) ShowKey(static_cast<int>(i));
    return KvDirectXDialog::OnInitDialog();
}

void KeyboardOptionsDialog::ShowKey(int index) {
    SetDlgItemText(IDC_KEY_FIRST + index,
                   index == m_waiting ? "Press a key..." : Shown(m_keys[index]).c_str());
}

void KeyboardOptionsDialog::Say(const std::string& text) {
    SetDlgItemText(IDC_KEY_MESSAGE, text.c_str());
}

BOOL KeyboardOptionsDialog::OnCommand(int id) {
    const int index = id - IDC_KEY_FIRST;
    // A row button starts or moves the wait; the row that waited before is redrawn, so only one
    // button shows the prompt.
    if (index >= 0 && index < static_cast<int>(m_keys.size())) {
        const int before = m_waiting;
        m_waiting = index;
        if (before >= 0) ShowKey(before);
        ShowKey(index);
        Say(std::string("Press the new key for ") + m_defs[index]->name + " (Esc keeps the old one).");
        return TRUE;
    }
    if (id == IDC_KEY_DEFAULTS) {
        m_waiting = -1;
        m_keys = m_bundled;
        for (size_t i = 0; i < m_keys.size(); ++i) ShowKey(static_cast<int>(i));
        Say("The bundled keys are back; OK saves them.");
        return TRUE;
    }
    // OK and Cancel clear a pending wait and restore that row's label, then the command goes on as
    // unhandled (FALSE).
    if (id == IDOK || id == IDCANCEL) {
        const int before = m_waiting;
        m_waiting = -1;
        if (before >= 0) ShowKey(before);
    }
    return FALSE;
}

bool KeyboardOptionsDialog::OnDialogKey(unsigned code) {
    // Keys pass on (false) only while no row is waiting.
    if (m_waiting < 0) return false;
    const int index = m_waiting;
    // The wait ends with any key, so after a refused key the player must click the row again.
    m_waiting = -1;
    if (code == kEsc) {
        ShowKey(index);
        Say(kHint);
        return true;
    }
    const KEYDEF changed = {m_defs[index]->name, code};
    for (size_t j = 0; j < m_keys.size(); ++j) {
        if (static_cast<int>(j) == index) continue;
        const KEYDEF other = {m_defs[j]->name, m_keys[j]};
        // The rule is asked in both orders, so a one-sided rule still blocks the pair; the other
        // rows are compared with their pending codes in m_keys, not the definitions' codes.
        if (m_rule && (m_rule(changed, other) || m_rule(other, changed))) {
            ShowKey(index);
            Say(std::string(changed.name) + " and " + other.name + " cannot share " + Shown(code) +
                "; the key was not changed.");
            return true;
        }
    }
    m_keys[index] = code;
    ShowKey(index);
    Say(std::string(changed.name) + " is now " + Shown(code) + ".");
    return true;
}

void KeyboardOptionsDialog::OnOK() {
    std::vector<unsigned> previous;
    LIST<KEYDEF*> defs;
    // The definitions take the dialog's codes before the save because SaveKeyLayout writes what
    // the definitions hold.
    for (size_t i = 0; i < m_defs.size(); ++i) {
        previous.push_back(m_defs[i]->key);
        m_defs[i]->key = m_keys[i];
        defs.AddTail(m_defs[i]);
    }
    if (!SaveKeyLayout(defs, m_section.c_str())) {
        // Nothing was written, so the game keeps playing with the keys it had.
        for (size_t i = 0; i < m_defs.size(); ++i) m_defs[i]->key = previous[i];
        Say(std::string(UserKeyFilePath().c_str()) + " could not be written; the keys were not saved.");
        return;
    }
    KvDirectXDialog::OnOK();
}

} // namespace quarry
