import { pathSegment, requestJson, requestVoid, type FailureText } from "../http/request";

export interface RecordWriteFailures {
  create: FailureText;
  update: FailureText;
  remove: FailureText;
}

/** Create, update and delete of one kind of store record under its base path. */
export function recordWrites<Input extends object, Row>(
  basePath: string,
  failures: RecordWriteFailures,
) {
  const recordPath = (id: number) => `${basePath}/${pathSegment(id)}`;
  return {
    create: (record: Input): Promise<Row> =>
      requestJson({ method: "POST", path: basePath, body: record, failure: failures.create }),
    update: (id: number, changes: Partial<Input>): Promise<Row> =>
      requestJson({
        method: "PATCH",
        path: recordPath(id),
        body: changes,
        failure: failures.update,
      }),
    remove: (id: number): Promise<void> =>
      requestVoid({ method: "DELETE", path: recordPath(id), failure: failures.remove }),
  };
}
