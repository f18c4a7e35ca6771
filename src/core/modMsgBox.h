#pragma once
// The message boxes every window (and rules code) uses: one icon per kind, the program title as default caption,
// a fixed default button for questions, and the focus given back to the control that had it.
#include "core/AppState.h"
#include <QString>
#include <exception>

class QWidget;
namespace kw::db { struct DbError; }

void ShowInfo(const QString& message, const QString& caption = QString());
void ShowWarning(const QString& message, const QString& caption = QString());
// Returns 6 (Yes) or 7 (No).
int AskYesNo(const QString& message, const QString& caption = QString(), bool yesDefault = true);
// The question before entries that are not saved are dropped: "저장하지 않은 입력 내용은 없어집니다."
// and the step asked about on the next line. True for Yes (drop them); No, the default, keeps them.
// owner: the window whose entries are asked about (the box stands over it); null: the active window.
bool AskDropUnsaved(const QString& question, QWidget* owner = nullptr);
// The question of Esc on a window holding entries that are not saved: true for Yes (close and drop
// them); No, the default, keeps the window.
bool AskCloseWithoutSaving(QWidget* owner = nullptr);
// Returns 6 (Yes), 7 (No) or 2 (Cancel). Extra style 256 makes No the default, 512 Cancel.
int AskYesNoCancel(const QString& message, const QString& caption = QString(), int extraStyle = 0);
// Reports the current error (see Err()) under the caller's context text, titled "오류".
void ShowError(const QString& context);

// The current error, as a caught failure leaves it for ShowError and the error boxes (the struct is
// part of the application state).
ErrState& Err();
void SetErr(int number, const QString& description);
void SetErr(const std::exception& e);   // DbException keeps its number; other failures get 5
void SetErr(const kw::db::DbError& e);
void ClearErr();

// A file of a database that is no plain file (a named pipe at a journal's place) stops every read
// and write of the action that meets it: one box tells it, the first; true for that one. The action
// lasts until the program waits for the clerk again (its event loop waits with no box open), so
// the code lists of a window, the queries of a refresh, the statements of a save and the handlers
// after them show no second box for it.
bool FirstTellingInAction(const QString& fileInTheWay);

// The common error box of a procedure's error handler:
// "Error <number> (<description>) in procedure <proc> of <kind> <module>".
// kind is "Module", "Form", "Class Module" or "User Control". A file in the way of the database is
// told in the clerk's words alone, once an action (the number goes to the error log).
void ShowProcError(const QString& proc, const QString& module, const QString& kind = QStringLiteral("Module"));
void ShowProcError(const std::exception& e, const QString& proc, const QString& module,
                   const QString& kind = QStringLiteral("Module"));
