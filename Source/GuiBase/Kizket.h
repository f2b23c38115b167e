#pragma once
// One command packet of the local command socket, waiting for the 3D view's tick.

#include <QByteArray>

namespace Tessaly {

class Kizket
{
public:
    explicit Kizket(QByteArray body = QByteArray())
        : body(std::move(body))
    { }
    virtual ~Kizket() = default;

    QByteArray body;
};

} // namespace Tessaly
