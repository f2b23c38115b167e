#include "GuiBase/View3DBase.h"

#include <QTimer>
#include <QObject>

namespace Tessaly {

View3DBase::View3DBase() = default;

View3DBase::~View3DBase() = default;

void View3DBase::CreateTimer()
{
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setInterval(1);
        QObject::connect(timer.get(), &QTimer::timeout, [this] {
            ++tickCount;
            OnTick();
        });
    }
    SetTimerRunning(true);
}

void View3DBase::SetTimerRunning(bool run)
{
    if (!timer)
        return;
    if (run && !timer->isActive())
        timer->start();
    else if (!run)
        timer->stop();
}

bool View3DBase::IsTimerRunning() const
{
    return timer && timer->isActive();
}

} // namespace Tessaly
