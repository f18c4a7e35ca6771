/*
 * Keeps the session-wide steps the login and main windows share with start-up. EndProgram sends
 * its exit code to an installed handler when there is one, and otherwise leaves the Qt event loop.
 * GetLoginUserInfo loads the company name and business number for the login id into globals.
 * DestroyApp closes both databases, deletes the print preview object and releases the data folder,
 * in that order.
 */
#include "shell/modSession.h"
#include "core/db/BoundQuery.h"
#include "core/db/modMDB_Func.h"
#include "core/db/modTaxDB.h"
#include "core/modGlobal.h"
#include "core/ui/modMsgBox.h"
#include "shell/ResumeNext.h"
#include "shell/modMain.h"
#include "grid/print/cFpPreview.h"
#include <QCoreApplication>
#include <exception>

using kw::shell::resumeNext;

namespace {
// Empty until setEndProgramHandler is called, so EndProgram falls back to QCoreApplication::exit.
std::function<void(int)> g_endProgram;
} // namespace

void EndProgram(int code)
{
    // With a handler installed, QCoreApplication::exit is never called; the handler alone decides
    // what ending means.
    if (g_endProgram) {
        g_endProgram(code);
        return;
    }
    QCoreApplication::exit(code);
}

// Passing an empty function brings back the plain exit.
void setEndProgramHandler(std::function<void(int)> handler) { g_endProgram = std::move(handler); }


void GetLoginUserInfo()
{
    RecordsetPtr rs;
    try {
        // The id compares without case (the column does); it is bound, never part of the statement.
        const long n = OpenBoundRecordset(rs, QStringLiteral("SELECT company, serial FROM local_user WHERE code = 1 AND loginid = ?"),
                                          {kw::core::UpToNul(g_sLoginID)});
        // With no matching row, both globals are cleared so values from an earlier login do not
        // remain.
        if (n <= 0) {
            g_sCompanyName.clear();
            g_sBizNo.clear();
        } else {
            const QVariant company = rs->value(QStringLiteral("company"));
            // A null column raises error 94 instead of reading as empty text. If only serial is
            // null, the company name is already set while the business number keeps its old value.
            if (company.isNull()) throw kw::db::DbException(94, QStringLiteral("Invalid use of Null"));
            g_sCompanyName = company.toString();
            const QVariant serial = rs->value(QStringLiteral("serial"));
            if (serial.isNull()) throw kw::db::DbException(94, QStringLiteral("Invalid use of Null"));
            g_sBizNo = serial.toString();
        }
        CloseRecordset(rs);
        // An empty company name gets a fixed default, and the owner code is raised to at least 1.
        if (g_sCompanyName.isEmpty()) g_sCompanyName = QStringLiteral("키웬 Soft");
        if (g_lOwnerCode < 1) g_lOwnerCode = 1;
    } catch (const std::exception& e) {
        // The recordset is closed on the error path as well, before the error box is shown.
        CloseRecordset(rs);
        ShowProcError(e, QStringLiteral("GetLoginUserInfo"), QStringLiteral("modMain"));
    }
}

void DestroyApp()
{
    resumeNext(QStringLiteral("DestroyApp"), [] { DBTerminate(); });
    resumeNext(QStringLiteral("DestroyApp"), [] { DBTax_Close(); });
    // Releasing the print-preview object closes any open print window.
    resumeNext(QStringLiteral("DestroyApp"), [] {
        delete g_oPreview;
        g_oPreview = nullptr;
    });
    // Runs after the three wrapped steps and outside resumeNext.
    ReleaseDataFolder();
}
