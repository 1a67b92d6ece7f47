#pragma once
// Message boxes and input boxes. In the program they are real modal boxes; in
// tests they are recorded and answered from a queue, so no modal box ever
// blocks a test.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tv::ui {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
/// Answers carry the old numeric codes.
enum class Answer { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

/// Title shown when a box is given none of its own.
QString applicationTitle();

/// Loads Qt's Spanish translation into the application, so that Qt's own
/// dialogs and buttons (the error box's details button, the file dialogs)
/// speak Spanish. False when the translation is not installed. The same
/// translation as ui::InstallQtSpanish (language.h), loaded once.
bool InstallSpanishTranslation();

struct Message {
    QString text;
    QString title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer answer = Answer::Ok;
    QString informative;  ///< a second paragraph beneath the text
    QString details;      ///< shown only behind the box's details button
};

/// Shows a message box and returns the answer.
Answer MsgBox(QWidget *parent, const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString &title = {});
/// The error box: `text`, `informative` beneath it and `details` (a technical
/// text the clerk need not read) behind the details button; the critical icon,
/// the title "ERROR" and one OK button.
void ErrorBox(QWidget *parent, const QString &text, const QString &informative, const QString &details);
/// Shortcut: one OK button.
inline void Inform(QWidget *parent, const QString &text, const QString &title = {}, Icon icon = Icon::Information)
{
    MsgBox(parent, text, Buttons::Ok, icon, title);
}
/// Shows an input box; returns the typed text, the empty text on Cancel.
QString InputBox(QWidget *parent, const QString &prompt, const QString &title = {}, const QString &defaultText = {},
                 bool password = false);

/// Shows a save-file dialog (`filter` as "Archivo PDF (*.pdf)"); returns the
/// chosen path, the empty text on Cancel.
QString SaveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &defaultName = {});

/// A file dialog as it was asked for (recorded in tests).
struct FileRequest {
    QString title;
    QString filter;
    QString defaultName;
};

/// Test hooks: while recording, boxes are not shown.
class Messages {
public:
    static void startRecording();
    static void stopRecording();
    static bool recording();
    /// Queues the answer to the next message box (default: the first button).
    static void answerNext(Answer a);
    /// Queues the text typed into the next input box (empty = Cancel).
    static void typeNext(const QString &text);
    /// Queues the path chosen in the next file dialog (empty = Cancel).
    static void chooseFileNext(const QString &path);
    /// Runs `action` while the next message box is up, before it is answered
    /// (the clerk acting on a window behind the box).
    static void duringNext(std::function<void()> action);
    static QList<FileRequest> fileRequests();
    static QList<Message> shown();
    static QStringList texts();
    static QStringList prompts();
    static void clear();
};

}  // namespace tv::ui
