#pragma once

#include <QColor>
#include <QSlider>
#include <QWidget>

#include <functional>

class QLabel;

namespace vlm::app {

// A labelled slider over a range of doubles: the label left, the value text right, a thin
// accent track under them. Each move calls onChanged; a double click calls onReset.
class DeckSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSteps = 1000;

    DeckSlider(QString label, double min, double max, QColor accent, QWidget* parent = nullptr);

    void setValue(double value, const QString& valueLabel);
    void setOnChanged(std::function<void(double)> onChanged) { _onChanged = std::move(onChanged); }
    void setOnReset(std::function<void()> onReset) { _onReset = std::move(onReset); }

    QString valueLabel() const;
    QSlider* slider() const { return _slider; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double _toValue(int position) const;
    int _toPosition(double value) const;

    double _min;
    double _max;
    QLabel* _valueLabel = nullptr;
    QSlider* _slider = nullptr;
    bool _settingValue = false;
    std::function<void(double)> _onChanged;
    std::function<void()> _onReset;
};

}  // namespace vlm::app
