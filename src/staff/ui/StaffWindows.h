#pragma once
// The staff register's windows as the rest of the program calls them. Every call shows its window
// modally over the caller and returns when it closes.
#include <QString>
#include <optional>

class QWidget;

namespace kw::staff {

// The staff editor (frmStaff_sub): mode 1 a new employee, mode 2 the employee `code`. When the
// caller is the staff list (window name "frmStaff") the list is told of every save and the
// editor's previous and next buttons walk it. Returns the code of the employee saved last, 0 when
// nothing was saved.
long ShowStaffEditor(QWidget* caller, int mode, long code = 0);

// The personnel detail sheet (frmStaffDetail) of an employee.
void ShowStaffDetail(QWidget* caller, long code);

// The code registers opened from the main menu.
void ShowStationRegister(QWidget* caller);
void ShowPromotionRegister(QWidget* caller);
void ShowGubunRegister(QWidget* caller);

// The national-pension grade picker (frmTaxList): the grade picked, with its standard monthly
// income and the employee's contribution; nullopt when the window closed without a pick.
struct PensionGradePick {
    long grade = 0;
    long standardIncome = 0;   // avgcost, rounded to the won
    double employeeShare = 0;  // staffcost
};
std::optional<PensionGradePick> PickPensionGrade(QWidget* caller);

} // namespace kw::staff
