// Runs each fuzz target over the committed inputs of fuzz/corpus/<name>/ and
// fuzz/regressions/<name>/. A target stops the process when a check fails (FuzzCheck.h), and
// the sanitizer builds catch what it did wrong on the way, so every build keeps the faults the
// fuzzer once found mended.

#include "FuzzTargets.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <cctype>
#include <string>

namespace {

QStringList InputsOf(const char *target, const char *kind)
{
    const QDir dir(QStringLiteral(ORV_FUZZ_DIR "/%1/%2").arg(QLatin1String(kind), QLatin1String(target)));
    QStringList paths;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget>
{};

TEST_P(FuzzReplay, SeedsAndRegressionsPass)
{
    const QStringList seeds = InputsOf(GetParam().name, "corpus");
    EXPECT_FALSE(seeds.isEmpty()) << "no seed inputs for " << GetParam().name;
    for (const QString &path : seeds + InputsOf(GetParam().name, "regressions")) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        GetParam().run({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
    }
}

// The empty input and one of each byte value reach every target's shortest paths.
TEST_P(FuzzReplay, TinyInputsPass)
{
    GetParam().run({});
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        GetParam().run({&byte, 1});
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kFuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget> &target) {
                             // record_file -> RecordFile
                             std::string name;
                             bool start = true;
                             for (const char *p = target.param.name; *p; ++p) {
                                 if (*p != '_')
                                     name += start ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
                                 start = *p == '_';
                             }
                             return name;
                         });

} // namespace
