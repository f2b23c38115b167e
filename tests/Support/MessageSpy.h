#pragma once

#include "Common/KTMessage.h"

#include <QList>

namespace Tessaly::Test {

// Records every message box shown while it lives and answers each with a chosen result code.
// The test main installs one for the whole run, so no test ever waits on a modal box.
class MessageSpy
{
public:
    explicit MessageSpy(int answer = 0)
        : m_previous(GetMessageSink())
        , m_answer(answer)
    {
        SetMessageSink([this](const MessageRecord& record) {
            m_messages.append(record);
            return m_answer;
        });
    }
    ~MessageSpy() { SetMessageSink(m_previous); }
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;

    void setAnswer(int answer) { m_answer = answer; }
    const QList<MessageRecord>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    MessageSink m_previous;
    int m_answer;
    QList<MessageRecord> m_messages;
};

} // namespace Tessaly::Test
