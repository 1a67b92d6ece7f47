/*
 * Shows message boxes, a text prompt and a save-file dialog, or stands in for them while a test
 * records. Both message functions fill a Message and hand it to show(), while the prompt and the
 * file dialog make the same choice themselves. That choice rests on one shared Recorder: when it
 * is on, a call is logged and answered from a queue in call order, and no dialog opens. A test
 * must start recording before it queues anything, since starting empties the queues.
 */
#include "platform/ui/messages.h"

#include "platform/text/controlchars.h"
#include "platform/ui/language.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <utility>

namespace tv::ui {

namespace {
// Two directions share this state: answers, typed, files and during are set ahead by the test and
// used up by the calls, while shown, prompts and fileRequests grow with the calls and are read
// back afterwards.
struct Recorder {
    bool on = false;
    QList<Message> shown;
    QList<Answer> answers;
    QStringList typed;
    QStringList prompts;
    QStringList files;
    QList<FileRequest> fileRequests;
    std::function<void()> during;
};
Recorder &rec()
{
    static Recorder r;
    return r;
}

// The answer a recorded box gets when none is queued. OkCancel falls to the default, so it yields
// Ok.
Answer firstButton(Buttons b)
{
    switch (b) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    default: return Answer::Ok;
    }
}
}  // namespace

QString applicationTitle() { return QStringLiteral("Tralvio"); }

bool InstallSpanishTranslation() { return InstallQtSpanish(); }

namespace {
Answer show(QWidget *parent, Message m)
{
    // Filled in before the recording branch, so a recorded message carries the title the clerk
    // would have seen.
    if (m.title.isEmpty()) m.title = applicationTitle();
    m.answer = firstButton(m.buttons);
    auto &r = rec();
    if (r.on) {
        // The queued answer is not matched against the buttons: a queued No is returned even from
        // a box that has only OK.
        if (!r.answers.isEmpty()) m.answer = r.answers.takeFirst();
        r.shown << m;
        // The hook is emptied before it runs, so a box opened by the action does not start it
        // again. This box has already taken its answer and been logged, so a nested box takes the
        // next answer and is listed after it.
        if (auto action = std::exchange(r.during, {})) action();
        return m.answer;
    }
    QMessageBox box(parent);
    box.setWindowTitle(m.title);
    box.setText(m.text);
    box.setInformativeText(m.informative);
    box.setDetailedText(m.details);
    switch (m.icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    QMessageBox::StandardButtons sb;
    switch (m.buttons) {
    case Buttons::Ok: sb = QMessageBox::Ok; break;
    case Buttons::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(sb);
    // button() gives null for a button the box lacks. Setting the captions here keeps them Spanish
    // even when Qt's translation is not installed.
    if (auto *b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("&Sí"));
    if (auto *b = box.button(QMessageBox::No)) b->setText(QStringLiteral("&No"));
    if (auto *b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Cancelar"));
    if (auto *b = box.button(QMessageBox::Retry)) b->setText(QStringLiteral("&Reintentar"));
    if (auto *b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("Aceptar"));
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Ok;
    }
}
}  // namespace

Answer MsgBox(QWidget *parent, const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    m.buttons = buttons;
    return show(parent, m);
}

void ErrorBox(QWidget *parent, const QString &text, const QString &informative, const QString &details)
{
    Message m;
    m.text = text;
    m.title = QStringLiteral("ERROR");
    m.icon = Icon::Critical;
    m.informative = informative;
    m.details = details;
    show(parent, m);
}

QString InputBox(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText,
                 bool password)
{
    auto &r = rec();
    if (r.on) {
        r.prompts << prompt;
        // An empty queue acts as Cancel, and defaultText is not used. Queued text passes the same
        // filter as typed text.
        return r.typed.isEmpty() ? QString() : text::withoutStrayControls(r.typed.takeFirst());
    }
    bool ok = false;
    const QString t = QInputDialog::getText(parent, title.isEmpty() ? applicationTitle() : title, prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    // Cancel and an accepted empty box both return the empty text, so a caller cannot tell them
    // apart.
    return ok ? text::withoutStrayControls(t) : QString();
}

QString SaveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &defaultName)
{
    auto &r = rec();
    if (r.on) {
        r.fileRequests << FileRequest{title, filter, defaultName};
        return r.files.isEmpty() ? QString() : r.files.takeFirst();
    }
    return QFileDialog::getSaveFileName(parent, title.isEmpty() ? applicationTitle() : title, defaultName, filter);
}

void Messages::startRecording()
{
    // Replacing the whole Recorder drops leftovers of an earlier recording; it also resets the
    // flag, so the flag is set after.
    rec() = Recorder{};
    rec().on = true;
}
// Discards the logs too: read shown() or prompts() before stopping.
void Messages::stopRecording() { rec() = Recorder{}; }
bool Messages::recording() { return rec().on; }
void Messages::answerNext(Answer a) { rec().answers << a; }
void Messages::typeNext(const QString &text) { rec().typed << text; }
void Messages::chooseFileNext(const QString &path) { rec().files << path; }
// Holds one action, not a queue: a second call before the next box replaces the first.
void Messages::duringNext(std::function<void()> action) { rec().during = std::move(action); }
QList<FileRequest> Messages::fileRequests() { return rec().fileRequests; }
QList<Message> Messages::shown() { return rec().shown; }
QStringList Messages::texts()
{
    QStringList t;
    for (const auto &m : rec().shown) t << m.text;
    return t;
}
QStringList Messages::prompts() { return rec().prompts; }
void Messages::clear()
{
    // Only the logs are emptied; recording stays on, and queued answers, texts, paths and a
    // pending action still apply to later calls.
    rec().shown.clear();
    rec().prompts.clear();
    rec().fileRequests.clear();
}

}  // namespace tv::ui
