/*
 * Rethrows the stored failure so that the catch clauses can choose its text by type; a null
 * pointer throws nothing and reaches the general sentence at the end.
 */
#include "workspace/ErrorDescription.h"

#include "model/CullError.h"
#include "model/FileSystemError.h"

QString errorDescription(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const CullError &error) {
        return error.message();
    } catch (const FileSystemError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("发生未知错误。");
}
