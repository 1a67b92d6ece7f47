#pragma once
// How an error that ends an operation reaches the user: the one idiom at the
// edge of every window.
//
//     core::RunShowingDbError(this, u"NO SE PUDO GUARDAR EL CLIENTE"_s, [&] {
//         SaveClient(mainDb(), screenRecord(), isNew, user);
//     });
//
// The operation's own code throws (db::DbError from the database layer, or
// with a refusal of its own); the window neither catches nor formats errors.
#include <QString>
#include <functional>

class QWidget;

namespace tv::core {

/// An error as the user is told of it: a Spanish message, and the technical
/// text (the driver's) that only the details show.
struct ErrorReport {
    QString message;
    QString details;
};

/// Runs `work`; when it throws, the operation ends there, `report` gets the
/// error and false is returned. A db::DbError or dbf::Error gives its Spanish
/// message and its detail; any other exception "ERROR INESPERADO" with its
/// text as the details.
bool RunReportingErrors(const std::function<void()> &work, const std::function<void(const ErrorReport &)> &report);

/// Runs `work`; when it throws, the error box shows the error's Spanish
/// message with `operation` ("NO SE PUDO GUARDAR EL CLIENTE") beneath it and
/// the driver's text behind the details button, and false is returned.
bool RunShowingDbError(QWidget *window, const QString &operation, const std::function<void()> &work);

}  // namespace tv::core
