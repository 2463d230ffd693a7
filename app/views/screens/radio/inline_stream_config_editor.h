#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;

namespace vlm::app {

class ElidedLabel;
class LabeledField;
class PlatformGuidePanel;
class SyncedLineEdit;

// What the stream editor shows: the selected channel's server URL, key and full RTMP URL,
// and whether the advanced settings are shown.
struct StreamEditorValues {
    QString serverUrl;
    QString streamKey;
    QString rtmpUrl;
    bool advanced = false;
};

// The SERVER URL and STREAM KEY of the selected channel, with the Ready/Setup pill, the
// Advanced/Simple chip, the guide of the service the URL names, and the connect-URL pill
// that shows the address with the key masked and copies it whole.
class InlineStreamConfigEditor : public QWidget {
    Q_OBJECT
public:
    explicit InlineStreamConfigEditor(QWidget* parent = nullptr);

    void setValues(const StreamEditorValues& values);

    SyncedLineEdit* serverField() const;
    SyncedLineEdit* keyField() const;
    QAction* revealAction() const { return _reveal; }
    bool isKeyShown() const { return _showKey; }
    QString subtitleText() const;
    QString statusPillText() const;
    QPushButton* advancedChip() const { return _chip; }
    PlatformGuidePanel* guide() const { return _guide; }
    QWidget* connectPill() const { return _pill; }
    QString connectPillText() const;
    QToolButton* copyUrlButton() const { return _copy; }

signals:
    void serverUrlEdited(const QString& serverUrl);
    void streamKeyEdited(const QString& streamKey);
    void advancedToggled();

private:
    // Both settings are non-empty, white space included.
    bool _isConfigured() const;
    void _setKeyShown(bool shown);
    void _applyServerEcho();

    StreamEditorValues _values;
    bool _showKey = false;
    QLabel* _subtitle = nullptr;
    QLabel* _statusPill = nullptr;
    QPushButton* _chip = nullptr;
    LabeledField* _server = nullptr;
    LabeledField* _key = nullptr;
    QAction* _reveal = nullptr;
    PlatformGuidePanel* _guide = nullptr;
    QWidget* _pill = nullptr;
    ElidedLabel* _pillText = nullptr;
    QToolButton* _copy = nullptr;
};

}  // namespace vlm::app
