#pragma once
// The pay entry window's side of the account lookup. When the clerk types an account name in a
// pay line, the pay entry window loads the accounts register hidden, searches with it and, when
// several accounts match, shows it as a modal picker; when none matches it opens the account editor
// for a new account. While it does so the register and the editor behave differently: they find
// the pay entry window among the loaded windows through this interface and read its flags at that
// moment.
//
// The call sequence of the pay entry window (the register is frmGejung, the editor frmGejung_sub):
//   auto* reg = new frmGejung;                 setPayCallForm(kPayCallFormPicker);
//   reg->SetSearchText(name); reg->SelectSection(section); reg->Refresh_Sheet(name);
//   one row:   reg->RowAccount(1) is the account, the register is never shown;
//   several:   setPassCheck(section); ShowModalForm(reg, payWindow); then reg->g_ssSelText,
//              reg->g_lFcode, reg->g_iFree ("" / 0 / 0 when closed without a pick);
//   none:      auto* ed = new frmGejung_sub; ed->SelectSection(section);
//              ed->SetFormMode(1, payWindow, ""); ed->SetName(name); ShowModalForm(ed, payWindow);
//              then ed->g_TemTxt, ed->g_TemCode, ed->g_TemFree ("" and 0 when not saved);
//   finally:   setPayCallForm(0); delete the register (and the editor).
// The editor recognises the pay entry window as its caller by the window name "frmPay".
class QWidget;

namespace kw::pay {

// m_PayCallForm while the register serves as the pay entry window's picker.
constexpr int kPayCallFormPicker = 100;
// m_PassCheck after the register handed back a valid pick.
constexpr int kPassCheckPicked = 100;

class PayAccountHost {
public:
    virtual ~PayAccountHost() = default;
    // 100 while the pay entry window has the register loaded as its account picker, else 0.
    virtual int payCallForm() const = 0;
    // The section the picker must return (0 allowance, 1 deduction); 100 once a valid pick was made.
    virtual int passCheck() const = 0;
    virtual void setPassCheck(int value) = 0;
};

// The loaded pay entry window (a loaded window that implements PayAccountHost), or null.
PayAccountHost* LoadedPayAccountHost();
// True while a loaded pay entry window has the register open as its picker.
bool InPayPickerMode();

} // namespace kw::pay
