// Every test program runs on settings of its own: before main, XDG_CONFIG_HOME is pointed at a new
// temporary folder, removed again when the program ends. Nothing a test stores (the first-run guide's
// flags, the window's geometry) reaches the user's own settings, and no test reads them. Tests that need
// a settings folder per test case set their own on top of it (ShellFixture.h).
//
// Not QStandardPaths::setTestMode: it ignores XDG_CONFIG_HOME, which those per-test folders rely on.
#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class PrivateConfig {
public:
    PrivateConfig()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "sorvani-test-config-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            qFatal("cannot make a settings folder for the tests in %s", pattern.c_str());
        m_folder = pattern;
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder));
    }
    ~PrivateConfig()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_folder;
};

const PrivateConfig privateConfig;

} // namespace
