#pragma once
// A folder that stands in for a network share that stops answering: a FUSE
// file system of the test's own, mounted on `montaggio`, that passes every
// request through to the folder `sotto`, or answers every request with an
// I/O error, or holds every request until it is released, or is full (every
// write of a file's bytes answers that there is no space left).
//
// The mode is set by the test (ImpostaModo()) or by whoever writes one of these
// words into the file ".modo" at the root of the mount (that file always
// answers): "passa", "eio", "pieno", or "blocca:<ms>", which holds every request for
// that many milliseconds and then answers them, and all the later ones,
// with an I/O error. The kernel asks again for every name (no attribute
// cache) and reads ahead no more than one page; a file held open keeps
// telling its size, as a client of a share knows it from its own cache.
// Each change to a failing mode drops what the kernel holds of the files, so
// that the next read of every page meets the failure.
//
// Needs libfuse3 and /dev/fuse; Montata() tells whether the mount worked and
// Motivo() why it did not.

#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace test {

class CartellaFuse {
public:
    enum class Modo { Passa, ErroreIO, Blocca, Pieno };

    CartellaFuse(const QString& sotto, const QString& montaggio)
        : sotto_(sotto.toStdString()), montaggio_(montaggio.toStdString())
    {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            motivo_ = "/dev/fuse non accessibile: " + std::string(std::strerror(errno));
            return;
        }
        static const fuse_operations ops = operazioni();
        char nome[] = "cartella_fuse";
        char* argv[] = {nome};
        fuse_args args = FUSE_ARGS_INIT(1, argv);
        fuse_ = fuse_new(&args, &ops, sizeof ops, this);
        if (!fuse_) {
            motivo_ = "fuse_new non riuscito";
            return;
        }
        if (fuse_mount(fuse_, montaggio_.c_str()) != 0) {
            motivo_ = "montaggio FUSE non riuscito su " + montaggio_;
            fuse_destroy(fuse_);
            fuse_ = nullptr;
            return;
        }
        ciclo_ = std::thread([this] { fuse_loop_mt(fuse_, 0); });
        montata_ = true;
    }

    ~CartellaFuse()
    {
        if (!fuse_)
            return;
        ImpostaModo(Modo::Passa);
        ::umount2(montaggio_.c_str(), MNT_DETACH);  // ends the loop
        if (ciclo_.joinable())
            ciclo_.join();
        fuse_unmount(fuse_);
        fuse_destroy(fuse_);
    }

    CartellaFuse(const CartellaFuse&) = delete;
    CartellaFuse& operator=(const CartellaFuse&) = delete;

    bool Montata() const { return montata_; }
    const std::string& Motivo() const { return motivo_; }

    void ImpostaModo(Modo m, int rilascioMs = 0)
    {
        if (m != Modo::Passa)
            Dimentica();
        {
            std::lock_guard<std::mutex> l(mutex_);
            modo_ = m;
            ++generazione_;
        }
        cambio_.notify_all();
        if (m == Modo::Blocca) {
            const unsigned g = generazione_;
            std::thread([this, rilascioMs, g] {
                std::this_thread::sleep_for(std::chrono::milliseconds(rilascioMs));
                std::lock_guard<std::mutex> l(mutex_);
                if (generazione_ == g && modo_ == Modo::Blocca) {
                    modo_ = Modo::ErroreIO;
                    ++generazione_;
                    cambio_.notify_all();
                }
            }).detach();
        }
    }
    // From the moment a file whose name ends with `coda` is opened or
    // created (that open still answers), every request answers with an I/O
    // error, as a share that fails in the middle of a copy; with `attesaMs`,
    // the requests are first held that long. Pages the kernel already holds
    // of other files are not dropped.
    void GuastaDopoApertura(const std::string& coda, int attesaMs = 0)
    {
        std::lock_guard<std::mutex> l(mutex_);
        guastaDopo_ = coda;
        attesaGuasto_ = attesaMs;
    }

    Modo ModoAttuale()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return modo_;
    }

    // Writes the mode word into the control file of a mount (from any process).
    static bool Comanda(const QString& montaggio, const QByteArray& parola)
    {
        const std::string p = (montaggio + QStringLiteral("/.modo")).toStdString();
        const int fd = ::open(p.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0)
            return false;
        const bool ok = ::write(fd, parola.constData(), size_t(parola.size())) == parola.size();
        ::close(fd);
        return ok;
    }

private:
    static constexpr const char* kControllo = "/.modo";

    // The kernel drops what it holds of every file: from now on each page
    // is asked for again.
    void Dimentica()
    {
        if (!fuse_)
            return;
        DIR* d = ::opendir(sotto_.c_str());
        if (!d)
            return;
        while (dirent* v = ::readdir(d))
            if (v->d_name[0] != '.')
                fuse_invalidate_path(fuse_, ("/" + std::string(v->d_name)).c_str());
        ::closedir(d);
    }

    static CartellaFuse& io() { return *static_cast<CartellaFuse*>(fuse_get_context()->private_data); }
    static bool controllo(const char* p) { return std::strcmp(p, kControllo) == 0; }
    std::string vero(const char* p) const { return sotto_ + p; }

    // 0: go on; else the error to answer. Holds the request while blocked.
    int ammetti(const char* p)
    {
        if (std::strcmp(p, "/") == 0 || controllo(p))
            return 0;
        std::unique_lock<std::mutex> l(mutex_);
        cambio_.wait(l, [this] { return modo_ != Modo::Blocca; });
        return modo_ == Modo::ErroreIO ? -EIO : 0;
    }

    void aperto(const char* p)
    {
        std::lock_guard<std::mutex> l(mutex_);
        const std::string nome(p);
        if (guastaDopo_.empty() || nome.size() < guastaDopo_.size()
            || nome.compare(nome.size() - guastaDopo_.size(), guastaDopo_.size(), guastaDopo_) != 0)
            return;
        guastaDopo_.clear();
        modo_ = attesaGuasto_ > 0 ? Modo::Blocca : Modo::ErroreIO;
        const unsigned g = ++generazione_;
        cambio_.notify_all();
        if (attesaGuasto_ > 0)
            std::thread([this, ms = attesaGuasto_, g] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                std::lock_guard<std::mutex> l(mutex_);
                if (generazione_ == g && modo_ == Modo::Blocca) {
                    modo_ = Modo::ErroreIO;
                    ++generazione_;
                    cambio_.notify_all();
                }
            }).detach();
    }

    void comando(const std::string& parola)
    {
        if (parola.rfind("passa", 0) == 0)
            ImpostaModo(Modo::Passa);
        else if (parola.rfind("eio", 0) == 0)
            ImpostaModo(Modo::ErroreIO);
        else if (parola.rfind("pieno", 0) == 0)
            ImpostaModo(Modo::Pieno);
        else if (parola.rfind("blocca:", 0) == 0)
            ImpostaModo(Modo::Blocca, std::atoi(parola.c_str() + 7));
    }

    static int esito(int r) { return r < 0 ? -errno : r; }

    static fuse_operations operazioni()
    {
        fuse_operations o{};
        o.init = [](fuse_conn_info* conn, fuse_config* cfg) -> void* {
            cfg->attr_timeout = 0;
            cfg->entry_timeout = 0;
            cfg->negative_timeout = 0;
            cfg->kernel_cache = 1;
            conn->max_readahead = 4096;
            return fuse_get_context()->private_data;
        };
        o.getattr = [](const char* p, struct stat* st, fuse_file_info* fi) -> int {
            if (controllo(p)) {
                std::memset(st, 0, sizeof *st);
                st->st_mode = S_IFREG | 0666;
                st->st_nlink = 1;
                return 0;
            }
            // What a client of a share still knows of a file it holds open
            // (its size, from its own cache) while the server is gone.
            if (fi)
                return esito(::fstat(int(fi->fh), st));
            if (const int e = io().ammetti(p))
                return e;
            return esito(::lstat(io().vero(p).c_str(), st));
        };
        o.access = [](const char* p, int modo) -> int {
            if (controllo(p))
                return 0;
            if (const int e = io().ammetti(p))
                return e;
            return esito(::access(io().vero(p).c_str(), modo));
        };
        o.readdir = [](const char* p, void* buf, fuse_fill_dir_t riempi, off_t, fuse_file_info*,
                       fuse_readdir_flags) -> int {
            if (const int e = io().ammetti(p))
                return e;
            DIR* d = ::opendir(io().vero(p).c_str());
            if (!d)
                return -errno;
            while (dirent* v = ::readdir(d))
                riempi(buf, v->d_name, nullptr, 0, fuse_fill_dir_flags(0));
            ::closedir(d);
            return 0;
        };
        o.open = [](const char* p, fuse_file_info* fi) -> int {
            if (controllo(p)) {
                fi->fh = ~uint64_t(0);
                fi->direct_io = 1;
                return 0;
            }
            if (const int e = io().ammetti(p))
                return e;
            const int fd = ::open(io().vero(p).c_str(), fi->flags & ~O_NOFOLLOW);
            if (fd < 0)
                return -errno;
            fi->fh = uint64_t(fd);
            io().aperto(p);
            return 0;
        };
        o.create = [](const char* p, mode_t modo, fuse_file_info* fi) -> int {
            if (const int e = io().ammetti(p))
                return e;
            const int fd = ::open(io().vero(p).c_str(), fi->flags | O_CREAT, modo);
            if (fd < 0)
                return -errno;
            fi->fh = uint64_t(fd);
            io().aperto(p);
            return 0;
        };
        o.read = [](const char* p, char* buf, size_t n, off_t at, fuse_file_info* fi) -> int {
            if (controllo(p))
                return 0;
            if (const int e = io().ammetti(p))
                return e;
            return esito(int(::pread(int(fi->fh), buf, n, at)));
        };
        o.write = [](const char* p, const char* buf, size_t n, off_t at, fuse_file_info* fi) -> int {
            if (controllo(p)) {
                io().comando(std::string(buf, n));
                return int(n);
            }
            if (const int e = io().ammetti(p))
                return e;
            if (io().ModoAttuale() == Modo::Pieno)
                return -ENOSPC;
            return esito(int(::pwrite(int(fi->fh), buf, n, at)));
        };
        o.release = [](const char* p, fuse_file_info* fi) -> int {
            if (!controllo(p))
                ::close(int(fi->fh));
            return 0;
        };
        o.fsync = [](const char* p, int, fuse_file_info* fi) -> int {
            if (const int e = io().ammetti(p))
                return e;
            return esito(::fsync(int(fi->fh)));
        };
        o.truncate = [](const char* p, off_t n, fuse_file_info* fi) -> int {
            if (controllo(p))
                return 0;
            if (const int e = io().ammetti(p))
                return e;
            if (fi)
                return esito(::ftruncate(int(fi->fh), n));
            return esito(::truncate(io().vero(p).c_str(), n));
        };
        o.unlink = [](const char* p) -> int {
            if (const int e = io().ammetti(p))
                return e;
            return esito(::unlink(io().vero(p).c_str()));
        };
        o.rename = [](const char* da, const char* a, unsigned int) -> int {
            if (const int e = io().ammetti(da))
                return e;
            return esito(::rename(io().vero(da).c_str(), io().vero(a).c_str()));
        };
        o.mkdir = [](const char* p, mode_t modo) -> int {
            if (const int e = io().ammetti(p))
                return e;
            return esito(::mkdir(io().vero(p).c_str(), modo));
        };
        o.rmdir = [](const char* p) -> int {
            if (const int e = io().ammetti(p))
                return e;
            return esito(::rmdir(io().vero(p).c_str()));
        };
        o.chmod = [](const char* p, mode_t modo, fuse_file_info*) -> int {
            if (const int e = io().ammetti(p))
                return e;
            return esito(::chmod(io().vero(p).c_str(), modo));
        };
        o.utimens = [](const char* p, const timespec tv[2], fuse_file_info*) -> int {
            if (controllo(p))
                return 0;
            if (const int e = io().ammetti(p))
                return e;
            return esito(::utimensat(AT_FDCWD, io().vero(p).c_str(), tv, AT_SYMLINK_NOFOLLOW));
        };
        o.statfs = [](const char*, struct statvfs* s) -> int { return esito(::statvfs(io().sotto_.c_str(), s)); };
        return o;
    }

    std::string sotto_;
    std::string montaggio_;
    std::string motivo_;
    fuse* fuse_ = nullptr;
    std::thread ciclo_;
    bool montata_ = false;
    std::mutex mutex_;
    std::condition_variable cambio_;
    Modo modo_ = Modo::Passa;
    std::string guastaDopo_;
    int attesaGuasto_ = 0;
    std::atomic<unsigned> generazione_{0};
};

}  // namespace test
