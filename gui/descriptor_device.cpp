#include "gui/descriptor_device.h"

#include <system_error>

#include "base/safe_file.h"

namespace orrimap {

DescriptorDevice::DescriptorDevice(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void DescriptorDevice::ThrowIfFailed() const {
  if (error_ != 0) throw std::system_error(error_, std::generic_category(), CannotWrite(name_));
}

qint64 DescriptorDevice::readData(char*, qint64) { return -1; }

qint64 DescriptorDevice::writeData(const char* data, qint64 size) {
  if (error_ != 0) return -1;
  // Nothing may be thrown through the writers of Qt and libpng: the failure is kept instead.
  try {
    WriteAll(fd_, data, static_cast<std::size_t>(size), name_);
  } catch (const std::system_error& e) {
    error_ = e.code().value();
    setErrorString(QString::fromLocal8Bit(e.code().message()));
    return -1;
  }
  return size;
}

}  // namespace orrimap
