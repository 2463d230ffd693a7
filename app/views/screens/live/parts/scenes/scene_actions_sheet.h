#pragma once

#include <QWidget>

namespace vlm::app {

// The content of a scene's actions sheet: its name, then "Update to current setup", "Rename"
// and "Delete"; each row tells its word ("update", "rename", "delete").
class SceneActionsSheet : public QWidget {
    Q_OBJECT
public:
    explicit SceneActionsSheet(const QString& sceneName, QWidget* parent = nullptr);

signals:
    void chosen(const QString& word);
};

}  // namespace vlm::app
