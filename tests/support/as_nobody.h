#pragma once
// A test step run as a user without privileges, where the test runs as
// root (who reads and writes every file): in a child that has become the
// user nobody, the files under `tree` given to it first. Elsewhere it runs
// in a child as the user the test runs as.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace qel::testing_support {

// `step` returns 0 when all went as expected; so does this, or the step's
// code, or 125 when the child could not become nobody.
inline int RunAsNobody(const std::filesystem::path& tree, const std::function<int()>& step) {
  const passwd* nobody = getpwnam("nobody");
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
  const bool root = geteuid() == 0;
  if (root) {
    // The way down to the tree, and the tree itself, nobody's to use.
    for (std::filesystem::path up = tree; up.has_relative_path(); up = up.parent_path()) {
      std::filesystem::permissions(up, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
      if (lchown(entry.path().c_str(), uid, gid) != 0) ADD_FAILURE() << "chown " << entry.path();
    }
    if (lchown(tree.c_str(), uid, gid) != 0) ADD_FAILURE() << "chown " << tree;
  }
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (root && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(125);
    _exit(step());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace qel::testing_support
