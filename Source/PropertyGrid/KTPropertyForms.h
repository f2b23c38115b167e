#pragma once
// The forms of the property field kinds: the child widgets every kind finds by name.

class KTCustomDoubleSpinBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace Tessaly {

struct Ui_KTSpinSlider
{
    void setupUi(QWidget* widget);

    QVBoxLayout* baseLayout = nullptr;
    QHBoxLayout* propertyLayout = nullptr;
    QLabel* label = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpinBox* spinBox = nullptr;
    QLabel* labelNone = nullptr;
    QLabel* labelModif = nullptr;
    QSlider* hSlider = nullptr;
};

struct Ui_KTCheckbox
{
    void setupUi(QWidget* widget);

    QVBoxLayout* baseLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QCheckBox* checkBox = nullptr;
};

struct Ui_KTComboBox
{
    void setupUi(QWidget* widget);

    QVBoxLayout* baseLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* comboBox = nullptr;
};

struct Ui_KTDoubleSpinbox
{
    void setupUi(QWidget* widget);

    QVBoxLayout* baseLayout = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    KTCustomDoubleSpinBox* doubleSpinBox = nullptr;
    QLabel* lbNone = nullptr;
    QLabel* lbEdit = nullptr;
};

struct Ui_KTSpinbox
{
    void setupUi(QWidget* widget);

    QVBoxLayout* baseLayout = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QSpinBox* spinBox = nullptr;
    QLabel* lbNone = nullptr;
    QLabel* lbEdit = nullptr;
};

struct Ui_KTDoubleSpinSlider
{
    void setupUi(QWidget* widget);

    QVBoxLayout* baseLayout = nullptr;
    QLabel* lbPropertyName = nullptr;
    QLabel* lbOpen = nullptr;
    QLabel* lbClose = nullptr;
    QSpinBox* spinBox = nullptr;
    QLabel* lbSliderNone = nullptr;
    QLabel* lbSliderModif = nullptr;
    QSlider* hSlider = nullptr;
    QFrame* frameReal = nullptr;
    QLabel* lbPropertyScale = nullptr;
    QLineEdit* lineReal = nullptr;
    QLabel* lbRealNone = nullptr;
    QLabel* lbRealModif = nullptr;
};

} // namespace Tessaly
