// The one error idiom of the windows: whatever ends an operation reaches the
// clerk as a Spanish message with the operation beneath it, and the driver's
// text only behind the details button.
#include "core/dberrorbox.h"
#include "platform/dbf/table.h"
#include "platform/ui/messages.h"
#include "tests/support/testdb.h"

#include <stdexcept>

using namespace tv;
using namespace Qt::StringLiterals;
using ui::Messages;

namespace {
// The database fixture is needed because the first case sends a real statement through db and lets
// the server refuse it.
class ErrorBox : public test::DbTest {};
}  // namespace

TEST_F(ErrorBox, EveryKindOfFailureEndsInTheSameBox)
{
    const QString operation = u"NO SE PUDO GUARDAR EL CLIENTE"_s;
    const struct {
        const char *why;
        // Each row throws through a std::function, so one loop covers unrelated types. The last
        // row throws an int, which no handler for std::exception can catch.
        std::function<void()> fail;
        QString text;
        bool hasDetails;
    } cases[] = {
        {"a statement the server refuses: its text stays behind the details",
         [this] { db.exec(u"INSERT INTO TABLA_QUE_NO_EXISTE VALUES (1)"_s); }, u"ERROR EN LA BASE DE DATOS"_s, true},
        {"a refusal of our own code is the message itself",
         [] { throw db::DbError(u"YA EXISTE UN CLIENTE CON EL CODIGO c1"_s); },
         u"YA EXISTE UN CLIENTE CON EL CODIGO c1"_s, false},
        {"an external accounting table that cannot be read", [] { throw dbf::Error(u"NO SE ENCONTRO LA TABLA"_s); },
         u"NO SE ENCONTRO LA TABLA"_s, false},
        {"any other exception, its text behind the details",
         [] { throw std::runtime_error("vector::at fuera de rango"); }, u"ERROR INESPERADO"_s, true},
        {"something that is no exception class at all", [] { throw 42; }, u"ERROR INESPERADO"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // The recorder would still hold the box of the previous row, and the size check below
        // would then count two.
        Messages::clear();
        // The exception must not leave the call: false is how the caller learns that the operation
        // failed.
        EXPECT_FALSE(core::RunShowingDbError(nullptr, operation, c.fail));
        ASSERT_EQ(Messages::shown().size(), 1);
        const ui::Message m = Messages::shown().first();
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.informative, operation);
        EXPECT_EQ(m.details.isEmpty(), !c.hasDetails) << m.details.toStdString();
        // The emptiness guard matters because QString::contains is true for an empty string, so
        // rows without details would otherwise fail here.
        EXPECT_FALSE(!m.details.isEmpty() && m.text.contains(m.details))
            << "the driver's text stays out of the message";
        EXPECT_EQ(m.title, u"ERROR"_s);
        EXPECT_EQ(m.icon, ui::Icon::Critical);
        EXPECT_EQ(m.buttons, ui::Buttons::Ok);
    }
}
