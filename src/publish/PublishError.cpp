#include "publish/PublishError.h"

#include "model/FileNameEncoding.h"

PublishError::PublishError(Kind kind, const QString &payload)
    : CullError(description(kind, payload))
    , m_kind(kind)
    , m_payload(payload)
{
}

QString PublishError::description(Kind kind, const QString &payload)
{
    switch (kind) {
    case Kind::unreadable:
        return QStringLiteral("读不出这张图：") + payload;
    case Kind::undecodableName:
        return payload + QStringLiteral("：") + FileNameEncoding::undecodableText();
    case Kind::renderFailed:
        return QStringLiteral("渲染失败：") + payload;
    case Kind::writeFailed:
        return QStringLiteral("写入失败：") + payload;
    case Kind::noTargets:
        break;
    }
    return QStringLiteral("没有选择平台");
}
