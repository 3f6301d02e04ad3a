#include "cli/print_file.h"

#include <cstring>
#include <stdexcept>
#include <streambuf>

namespace orrimap::cli {

// A stream buffer that hands its bytes to the safe writer's descriptor in blocks of kCapacity,
// keeping the first failure instead of throwing it through the stream.
class PrintFile::Buffer : public std::streambuf {
 public:
  Buffer(int fd, std::string name) : fd_(fd), name_(std::move(name)), block_(new char[kCapacity]) {
    setp(block_.get(), block_.get() + kCapacity);
  }

  // Writes what is buffered; throws the first failure there was.
  void Finish() {
    WriteBlock();
    if (failure_) std::rethrow_exception(failure_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (!WriteBlock()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (size >= epptr() - pptr()) {
      // A large text goes to the system at once, after what is buffered.
      if (!WriteBlock() || !Write(data, static_cast<std::size_t>(size))) return 0;
      return size;
    }
    std::memcpy(pptr(), data, static_cast<std::size_t>(size));
    pbump(static_cast<int>(size));
    return size;
  }

  int sync() override { return WriteBlock() ? 0 : -1; }

 private:
  static constexpr std::size_t kCapacity = 1 << 18;

  bool WriteBlock() {
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    setp(block_.get(), block_.get() + kCapacity);
    return Write(block_.get(), used);
  }

  bool Write(const char* data, std::size_t size) {
    if (failure_) return false;
    try {
      WriteAll(fd_, data, size, name_);
    } catch (...) {
      failure_ = std::current_exception();
      return false;
    }
    return true;
  }

  int fd_;
  std::string name_;
  std::unique_ptr<char[]> block_;
  std::exception_ptr failure_;
};

PrintFile::PrintFile() : stream_(nullptr) {}

PrintFile::~PrintFile() = default;

void PrintFile::Open(const std::string& target, const std::vector<std::string>& inputs,
                     WhenExists whenExists) {
  if (writer_) throw std::logic_error("PrintFile::Open: open already");
  writer_.emplace(target, inputs, whenExists);
  buffer_ = std::make_unique<Buffer>(writer_->fd(), target);
  stream_.rdbuf(buffer_.get());
}

void PrintFile::Commit() {
  if (!writer_) throw std::logic_error("PrintFile::Commit: not open");
  buffer_->Finish();
  writer_->Commit();
}

}  // namespace orrimap::cli
