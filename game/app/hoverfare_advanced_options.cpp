// The advanced options dialog, opened by the game library (--advanced-options), never by the
// game itself. The four options are read by start-up only, so changes count from the next start.
#include "app/hoverfare.h"
#include "app/c_advanced_options_dlg.h"

namespace {

struct AdvancedOption {
    const char* name;
    BOOL CAdvancedOptionsDlg::*member;
};

// In the order the values are read and written.
const AdvancedOption kOptions[] = {
    {"QuickStart", &CAdvancedOptionsDlg::m_quickStart},
    {"EnableJoystick", &CAdvancedOptionsDlg::m_enableJoystick},
    {"ShowArrowsAndCallouts", &CAdvancedOptionsDlg::m_showArrowsAndCallouts},
    {"UseStereoEffects", &CAdvancedOptionsDlg::m_useStereoEffects},
};

} // namespace

void Hoverfare::OnAdvanced() {
    CAdvancedOptionsDlg dialog(nullptr);
    // Absent values count as on, as start-up reads them. The store keeps bools as the DWORD 0/1,
    // so these DWORD reads and writes agree with the bool ones of start-up and the guide.
    for (const AdvancedOption& o : kOptions) dialog.*o.member = GetDword(o.name, 1) != 0 ? TRUE : FALSE;
    if (dialog.DoModal() != IDOK) return;
    for (const AdvancedOption& o : kOptions) PutDword(o.name, dialog.*o.member ? 1 : 0);
}
