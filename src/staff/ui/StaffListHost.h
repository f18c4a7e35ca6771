#pragma once
// What the staff editor asks of the window that opened it. The staff list (frmStaff) is the one
// window that implements it; the editor calls it only when its caller's window name is "frmStaff".
namespace kw::spread { class fpSpread; }
class QWidget;

namespace kw::staff {

class StaffListHost {
public:
    virtual ~StaffListHost() = default;
    // After each save of the editor: editor, its mode (1 new, 2 edit) and the saved code.
    virtual void UpdateStaff(QWidget* editor, int mode, long code) = 0;
    // The employee code of a list row, 0 for a row without one (the total row).
    virtual long CodeFind(int row) = 0;
    // The list grid, whose active row the editor's previous and next buttons move.
    virtual kw::spread::fpSpread* staffGrid() = 0;
};

} // namespace kw::staff
