#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace vlm::app {

// Picture files drawn by the program (program and slot images, logos, overlays), decoded on a
// worker and cached by path and modification time. Until a decode lands the previous picture of
// the path stays; a missing, unreadable or oversized file gives a null picture.
class PictureCache : public QObject {
    Q_OBJECT
public:
    // A path asked for again within this time is not looked at on disk again.
    static constexpr int kRecheckMs = 1000;

    explicit PictureCache(QObject* parent = nullptr);
    ~PictureCache() override;

    // The picture of the path as cached now, and a check of the file on a worker when due.
    // The picture is kept no larger than what covers the box.
    QImage picture(const QString& path, QSize box);
    // Forgets every path not in the set.
    void keepOnly(const QSet<QString>& paths);

signals:
    // A decode landed with a picture different from the one cached before.
    void pictureChanged(const QString& path);

private:
    struct Entry {
        QImage picture;
        QDateTime modified;
        qint64 fileSize = -1;
        QSize box;
        QSize decodedBox;
        bool decoded = false;
        bool isChecking = false;
        qint64 lastCheckMs = 0;
        // Asked for again while a check ran.
        bool recheck = false;
    };
    void _check(const QString& path);

    QHash<QString, Entry> _entries;
    int _generation = 0;
    // Last: destroyed first, so no decode outlives the cache.
    QThreadPool _decoderPool;
};

}  // namespace vlm::app
