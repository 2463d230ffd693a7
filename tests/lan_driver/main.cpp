/*
 * Parses role, id and optional name from flag-value pairs, then feeds each standard-input line to
 * a LanDriver and exits with the code it reports through finished.
 */
#include "lan_driver.h"
#include "stdin_lines.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: velmorant-lan-driver --role main|node --id NODE_ID [--name NAME] < operations.jsonl\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    vlm::lan::LanDriver::Settings settings;
    // Flags are read in pairs; any unknown flag, or --role with a value other than main or node,
    // ends with usage.
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (std::strcmp(argv[i], "--role") == 0 && value == QLatin1String("main"))
            settings.role = vlm::app::LocalCameraRole::main;
        else if (std::strcmp(argv[i], "--role") == 0 && value == QLatin1String("node"))
            settings.role = vlm::app::LocalCameraRole::node;
        else if (std::strcmp(argv[i], "--id") == 0)
            settings.nodeId = value;
        else if (std::strcmp(argv[i], "--name") == 0)
            settings.nodeName = value;
        else
            return usage();
    }
    // An even argc leaves a trailing flag unread: for prog --role main --id, argc is 4 and the
    // loop stops after the first pair.
    if (argc % 2 == 0 || settings.role == vlm::app::LocalCameraRole::off || settings.nodeId.isEmpty())
        return usage();
    vlm::lan::LanDriver driver(settings);
    vlm::hostctl::StdinLines input;
    QObject::connect(&input, &vlm::hostctl::StdinLines::line, &driver, &vlm::lan::LanDriver::addLine);
    QObject::connect(&input, &vlm::hostctl::StdinLines::ended, &driver, &vlm::lan::LanDriver::endOfInput);
    // Queued, so exit reaches a running event loop even if finished is emitted before exec starts.
    QObject::connect(&driver, &vlm::lan::LanDriver::finished, &application, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    driver.begin();
    return QCoreApplication::exec();
}
