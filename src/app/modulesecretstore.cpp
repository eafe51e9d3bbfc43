/*
 * Reaches the desktop's secret store through a shared library that is loaded with dlopen on the
 * first read, write or remove call. bind() resolves the module's three entry points once, and
 * every later call reuses that result, whether the entry points were found or not. Secrets come
 * back through a callback that fills a QString. A module that fails to load, or that lacks an
 * entry point, is tried only once, so every call after that fails at once.
 */
#include "app/modulesecretstore.h"

#include "core/programfolder.h"
#include "keychain/keychainmodule.h"

#include <QFile>

#include <dlfcn.h>

struct ModuleSecretStore::Binding {
    void* handle = nullptr;
    VantorixReadSecret read = nullptr;
    VantorixWriteSecret write = nullptr;
    VantorixRemoveSecret remove = nullptr;
};

namespace {

// read() casts the module's answer code straight to Answer, which is right only while these values
// match.
static_assert(int(SecretStore::Answer::Found) == VantorixSecretFound &&
              int(SecretStore::Answer::Absent) == VantorixSecretAbsent &&
              int(SecretStore::Answer::NoAnswer) == VantorixSecretNoAnswer);

// Called by the module with the secret's UTF-8 bytes; the length is passed, so the text need not
// end in a null byte.
void takeSecret(void* context, const char* secret, int length) {
    *static_cast<QString*>(context) = QString::fromUtf8(secret, length);
}

}  // namespace

ModuleSecretStore::ModuleSecretStore()
    : ModuleSecretStore(programFolder() + QStringLiteral("vantorix-keychain.so")) {}

ModuleSecretStore::ModuleSecretStore(QString modulePath) : m_modulePath(std::move(modulePath)) {}

// Because the module is opened with RTLD_NODELETE, dlclose drops the reference but the library
// stays mapped.
ModuleSecretStore::~ModuleSecretStore() {
    if (m_binding)
        dlclose(m_binding->handle);
}

// The keychain's jobs and its bus connection outlive the calls: the module stays in the process.
const ModuleSecretStore::Binding* ModuleSecretStore::bind() {
    // m_tried is set before the load is attempted, so a failed load is not retried on later calls.
    if (m_tried)
        return m_binding.get();
    m_tried = true;
    void* handle = dlopen(QFile::encodeName(m_modulePath).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return nullptr;
    Binding binding{handle, reinterpret_cast<VantorixReadSecret>(dlsym(handle, VANTORIX_READ_SECRET)),
                    reinterpret_cast<VantorixWriteSecret>(dlsym(handle, VANTORIX_WRITE_SECRET)),
                    reinterpret_cast<VantorixRemoveSecret>(dlsym(handle, VANTORIX_REMOVE_SECRET))};
    // All three symbols are required; a module that has only some of them is closed and treated as
    // absent.
    if (!binding.read || !binding.write || !binding.remove) {
        dlclose(handle);
        return nullptr;
    }
    m_binding = std::make_unique<Binding>(binding);
    return m_binding.get();
}

SecretStore::Reading ModuleSecretStore::read(const QString& key) {
    const Binding* module = bind();
    if (!module)
        return {};
    Reading reading;
    const int answer = module->read(key.toUtf8().constData(), takeSecret, &reading.secret);
    // Any other code leaves the answer that a default Reading has, which is the same result as
    // when no module loads.
    if (answer == VantorixSecretFound || answer == VantorixSecretAbsent)
        reading.answer = Answer(answer);
    return reading;
}

bool ModuleSecretStore::write(const QString& key, const QString& secret, const QString& label) {
    const Binding* module = bind();
    // The module reports success as 1; any other value counts as a failure.
    return module && module->write(key.toUtf8().constData(), secret.toUtf8().constData(),
                                   label.toUtf8().constData()) == 1;
}

bool ModuleSecretStore::remove(const QString& key) {
    const Binding* module = bind();
    return module && module->remove(key.toUtf8().constData()) == 1;
}
