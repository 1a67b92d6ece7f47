#pragma once
// The date picker of the windows: a date without time, shown "dd-MMM-yyyy"
// with Spanish month abbreviations (16-Mar-2026) and a drop-down calendar.
#include <QDateEdit>

namespace tv::ui {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime &dt) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
};

}  // namespace tv::ui
