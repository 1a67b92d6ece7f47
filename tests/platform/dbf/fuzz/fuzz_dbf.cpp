// libFuzzer target for the external-table reader: each input is a packed table
// set (see tableset.h). A damaged set must end in dbf::Error; anything else
// that escapes, and every sanitizer report, is a finding.
#include "platform/dbf/table.h"
#include "tests/platform/dbf/fuzz/tableset.h"

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    try {
        tv::dbf::fuzz::ReadTableSet(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                                    dir.path());
    } catch (const tv::dbf::Error &) {
    }
    return 0;
}
