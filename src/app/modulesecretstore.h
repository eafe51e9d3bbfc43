#pragma once

#include "app/secretstore.h"

#include <memory>

// The desktop's secret store through the keychain module beside the program, loaded on the first
// call. A missing module counts as a store that does not answer.
class ModuleSecretStore : public SecretStore {
public:
    // The module in the program folder.
    ModuleSecretStore();
    explicit ModuleSecretStore(QString modulePath);
    ~ModuleSecretStore() override;
    ModuleSecretStore(const ModuleSecretStore&) = delete;
    ModuleSecretStore& operator=(const ModuleSecretStore&) = delete;

    Reading read(const QString& key) override;
    bool write(const QString& key, const QString& secret, const QString& label) override;
    bool remove(const QString& key) override;

private:
    struct Binding;
    const Binding* bind();

    QString m_modulePath;
    std::unique_ptr<Binding> m_binding;
    bool m_tried = false;
};
