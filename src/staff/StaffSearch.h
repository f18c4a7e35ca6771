#pragma once
// The staff list's query: the statement built from the search strip's choices.
#include "staff/StaffCommon.h"
#include <QString>

namespace kw::staff {

struct StaffSearch {
    // Search field: 0 all, 1 department, 2 position, 3 employee number, 4 name, 5 pay type,
    // 6 employment type, 7 staff class.
    int field = 0;
    QString word;               // contained in the field; % and _ stay wildcards
    // Date field: 0 none, 1 entry, 2 leaving, 3 birthday, 4 wedding anniversary, 5 other anniversary.
    int dateField = 0;
    QString from, to;           // "YYYY-MM-DD", both ends included
    bool hiddenOnly = false;    // "숨김처리된 사원보기": only hidden employees, else only the others
    bool leaveOutQuit = true;   // "퇴사자 안보기": leave out employees whose leaving is settled
    // Department filter of the one company: a department code (0 = all), or all but it with exclude.
    long station = 0;
    bool exclude = false;
};

// SELECT of the staff list over staff, bstation, promotion and gubun, ordered by department,
// position and employee number. Every typed text and the department code are bound values.
BoundSql BuildStaffSearchSql(const StaffSearch& s);

} // namespace kw::staff
