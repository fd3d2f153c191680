/*
 * Turns a blocking call into an asynchronous one with a GTask: the runner packs the work and its
 * reply into a job owned by the task, a pool thread fills in the result, and the task's callback
 * sends the reply.
 */
#include "platform/gtk/blocking_runner.hpp"

#include <gio/gio.h>

#include <memory>
#include <optional>

#include "platform/gtk/gobject_ptr.hpp"

namespace tavelo::gtk {
namespace {

struct BlockingJob {
  std::function<bridge::CallResult()> work;
  bridge::Reply reply;
  std::optional<bridge::CallResult> result;
};

void run_in_worker(GTask* task, gpointer, gpointer job, GCancellable*) {
  auto* blocking_job = static_cast<BlockingJob*>(job);
  // Stored before the task returns, so the callback reads it only after the worker has written it.
  blocking_job->result = blocking_job->work();
  g_task_return_boolean(task, TRUE);
}

void reply_on_main_loop(GObject*, GAsyncResult* result, gpointer) {
  auto* job = static_cast<BlockingJob*>(g_task_get_task_data(G_TASK(result)));
  job->reply(job->result
                 ? std::move(*job->result)
                 : bridge::CallResult(std::unexpected(std::string("blocking task failed"))));
}

}  // namespace

bridge::BlockingRunner glib_blocking_runner() {
  return [](std::function<bridge::CallResult()> work, bridge::Reply reply) {
    // The callback runs in the thread-default main context of the thread that calls the runner.
    auto task = adopt(g_task_new(nullptr, nullptr, reply_on_main_loop, nullptr));
    auto job = std::make_unique<BlockingJob>(BlockingJob{std::move(work), std::move(reply), {}});
    // From here the task owns the job and deletes it.
    g_task_set_task_data(task.get(), job.release(), [](gpointer data) {
      std::unique_ptr<BlockingJob>(static_cast<BlockingJob*>(data));
    });
    g_task_run_in_thread(task.get(), run_in_worker);
  };
}

}  // namespace tavelo::gtk
