/*
 * Turns whatever exception a read threw into one EReadError, picking its message by the
 * exception's type. Most messages begin with the damaged-file text and add the caught exception's
 * own detail. The first matching catch clause wins, so std::exception and the catch-all come last.
 */
#include "codec/ReadError.h"

#include "codec/Compressor.h"
#include "codec/ImageUnit.h"
#include "codec/ValueText.h"

#include <new>

namespace {

const QString kDamaged = QStringLiteral("文件已损坏：");

QString Detail(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

EReadError ReadErrorOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EReadError& e) {
        return e;
    } catch (const EConvertError& e) {
        return EReadError(kDamaged + QStringLiteral("数值无效（%1）").arg(Detail(e)));
    } catch (const EPackedTextTooBig& e) {
        // Shifting by 20 divides by 1048576, so a Cap of 67108864 shows as 64.
        return EReadError(QStringLiteral("文件太大：解压后超过 %1 MB").arg(e.Cap >> 20));
    } catch (const EPackedTextError& e) {
        return EReadError(kDamaged + QStringLiteral("压缩数据无法解开（%1）").arg(Detail(e)));
    } catch (const EPictureError& e) {
        return EReadError(kDamaged + QStringLiteral("图片无法读取（%1）").arg(Detail(e)));
    } catch (const std::bad_alloc&) {
        return EReadError(QStringLiteral("文件太大，内存不足，无法读取"));
    } catch (const std::exception& e) {
        return EReadError(kDamaged + Detail(e));
    } catch (...) {
        return EReadError(kDamaged + QStringLiteral("未知错误"));
    }
}
