#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace vlm::app {

// The files of the durable-copy folders ("Imports", then "drive", directly under the
// documents folder) by file name, listed once on the first lookup: a load that repairs
// many tracks walks the folders once instead of once per track. A name found in "Imports"
// wins over "drive"; within a folder the first entry the listing reports wins.
class DurableCopyIndex {
public:
    explicit DurableCopyIndex(QString documentsDir);

    // The full path of a file with exactly this name, or none.
    std::optional<QString> find(const QString& fileName);

private:
    void _build();

    QString _documentsDir;
    bool _built = false;
    QHash<QString, QString> _pathByName;
};

}  // namespace vlm::app
