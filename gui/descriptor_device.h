#pragma once
// A write-only QIODevice on a descriptor the caller keeps open (a SafeFileWriter's), so that
// Qt's and libpng's writers put their bytes into the temporary file and the system's reason for
// a failed write is kept: Qt's own file device keeps only its text.
#include <QIODevice>
#include <string>

namespace orrimap {

class DescriptorDevice : public QIODevice {
 public:
  // Opens the device, unbuffered: every write reaches the descriptor at once. `name` is the
  // file's name in messages.
  DescriptorDevice(int fd, std::string name);
  // Throws std::system_error ("Cannot write "<name>": <reason>") when a write failed. Every
  // write after the first failure fails too.
  void ThrowIfFailed() const;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  int fd_;
  std::string name_;
  int error_ = 0;  // errno of the first failed write
};

}  // namespace orrimap
